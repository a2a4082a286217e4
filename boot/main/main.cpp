/*
 * Runs start-up as a chain in which each step hands the next one on as a callback. Awake installs
 * the services and Start loads the configuration; from there control passes through the removal of
 * old resources, the first resources, the loading screen, the update check and the library load to
 * the game entry. Several steps run through FunctionUtil::DoFunc with step codes for start, end
 * and error. The loading screen is one shared instance that the later steps keep relabelling.
 */
#include "boot/main/main.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "boot/boot.h"
#include "boot/boot_seams.h"
#include "boot/crash/crash_report_hook.h"
#include "boot/device/plat_form_info.h"
#include "boot/main/first_res_manager.h"
#include "boot/screens/apk_loading.h"
#include "foundation/assembly_loader.h"
#include "foundation/boot_services.h"
#include "foundation/callback.h"
#include "foundation/file_utils.h"
#include "foundation/function_util.h"
#include "foundation/glog.h"
#include "foundation/lang_util_first.h"
#include "foundation/loop_manager.h"
#include "foundation/system_config.h"
#include "platform/app/application.h"
#include "platform/app/screen.h"
#include "platform/crash.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/reflection/components_by_name.h"
#include "platform/reflection/types.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas_scaler.h"

namespace kova {
namespace {

using namespace platform;

ApkLoading& Loading() { return *Single<ApkLoading>::Instance(); }

// A static step as a guarded call, named for the error line.
template <class F>
bool Guarded(const char* owner, const char* method, F fn, const std::string& start = {}, const std::string& end = {},
             const std::string& error = {}) {
  return FunctionUtil::DoFunc(MakeCallback(owner, method, std::move(fn)), start, end, error);
}

// Resolves links in both paths, then compares them component by component. A plain text prefix
// would take "/data/app2" for a folder inside "/data/app"; here "app" and "app2" differ. A path
// that can't be resolved counts as outside, and the root itself counts as inside.
bool InsideWritableFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path root = fs::weakly_canonical(SystemConfig::RootPath(), error);
  if (error) return false;
  const fs::path resolved = fs::weakly_canonical(folder, error);
  if (error) return false;
  auto [rootEnd, unused] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
  // A root written with a trailing separator can end in an empty component: "/a/b/" against
  // "/a/b/res" stops at "" versus "res". When that empty part is the last one, the whole root has
  // still matched.
  return rootEnd == root.end() || (std::next(rootEnd) == root.end() && rootEnd->empty());
}

}  // namespace

void Main::Awake() {
  GLog::Info(std::string(23, '*') + "game_start" + std::string(23, '*') + "\n" + std::string(56, '*'));
  SystemConfig::Setmain(this);
  boot::InstallServices();
  Guarded("CrashReportHook", "Start", [] { CrashReportHook::Instance().Start(); });
}

void Main::Start() {
  CreateBackgoundCamera();
  // The load is a routine of this component and its callback holds a bare this, which is why
  // OnDestroy stops the routines.
  StartRoutine(SystemConfig::AsyncLoadCfg([this] { OnSysCfgComplete(); }));
}

void Main::Update() { LoopManager::Loop(); }

void Main::OnDestroy() {
  StopAllRoutines();
  // Cleared only while it still points here, so a Main that registered itself later stays
  // registered.
  if (SystemConfig::main() == this) SystemConfig::Setmain(nullptr);
}

void Main::CreateBackgoundCamera() {
  GameObject* cameraObject = GameObject::Create("BackgoundCamera");
  DontDestroyOnLoad(cameraObject);
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetClearFlags(CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(Color{0, 0, 0, 1});
  // An empty mask leaves the camera no layer to draw, so it only clears the screen to black; the
  // low depth set below places it behind cameras of higher depth.
  camera->SetCullingMask(0);
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(1);
  camera->SetFarClipPlane(10);
  camera->SetNearClipPlane(-10);
  camera->SetDepth(-10);

  GameObject* uiRoot = GameObject::Find("UIRoot");
  CanvasScaler* scaler = uiRoot != nullptr ? uiRoot->GetComponent<CanvasScaler>() : nullptr;
  if (scaler == nullptr) return;
  // The casts avoid integer division, which would turn 1920x1080 into 1. As floats that screen
  // gives 1.7778, just under 1.7787, and matches the width (0); 2340x1080 gives 2.1667 and matches
  // the height (1).
  const float rate = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
  scaler->SetMatchWidthOrHeight(rate > STANDARD_RATE ? 1.0f : 0.0f);
}

void Main::OnSysCfgComplete() {
  // The old resources are dealt with before LoadFirstRes opens the first bundles. The codes stand
  // for start, end and error of the removal.
  FunctionUtil::DoFunc(Callable::Method(this, &Main::DelOldRes, "DelOldRes"), "10102", "10103", "10104");
  CrashAgent::SetUserId(SystemConfig::Account());
  GLog::SetCrashReportType();
  // Both branches lead to FistResLoadComplete through LoadFirstRes; simple mode only leaves out
  // the language initialisation before it.
  if (SystemConfig::IsSimple()) {
    Single<FirstResManager>::Instance()->LoadFirstRes([this] { FistResLoadComplete(); });
  } else {
    LangUtilFirst::InitNativeLanguage(
        [this] { Single<FirstResManager>::Instance()->LoadFirstRes([this] { FistResLoadComplete(); }); });
  }
}

// Does nothing when the system configuration has no OID or the same one as the external
// configuration. Otherwise it clears the unpacked resources, and it saves the new OID and version
// last, so a step that raises before then leaves them unsaved.
void Main::DelOldRes() {
  const std::string oid = SystemConfig::GetSysCfg("OID");
  if (oid.empty() || oid == SystemConfig::GetExtCfg("OID")) return;
  const std::string resOut = SystemConfig::ResPathPackOut();
  // The wipe stays inside the writable folder: a resource folder that resolves elsewhere (through
  // a link) is not wiped, and FileUtils::Delete removes links below it, never what they point at.
  if (InsideWritableFolder(resOut)) {
    FileUtils::Delete(resOut, std::nullopt, true);
  } else {
    GLog::Warning("DelOldRes: " + resOut + " leads out of the writable folder; it is not wiped");
  }
  // The wipe can take these folders with it, so they are created again before anything is written
  // to them.
  FileUtils::CreateDirectory(SystemConfig::ResPathPackOut() + "/");
  FileUtils::CreateDirectory(SystemConfig::LuaFilePathPackOut() + "/");
  FileUtils::CreateDirectory(SystemConfig::JsonPathPackOut() + "/");
  SystemConfig::SaveResOID(oid);
  SystemConfig::SaveResVersion(SystemConfig::GetSysCfg("ResVersion"));
}

void Main::FistResLoadComplete() {
  ApkLoading& loading = Loading();
  loading.Show();
  if (GameObject* bottom = loading.ObjBottom()) bottom->SetActive(false);
  loading.ShowCenterLabel(LangUtilFirst::GetLang(LangUtilFirst::LANG17));
  loading.SetLoadLabel(LangUtilFirst::GetLang(LangUtilFirst::LANG1));
  loading.SetBgPath("UI/1FirstRes/Textures/Loading");
  loading.SetClientVersion();

  // The order matters from here on. The sender starts before the first report is queued, and the
  // platform data is initialised before the device log, whose values can come from it. The step
  // table is installed before 10101, because a step's name is looked up while its record is built;
  // without a table the name would be " ".
  Guarded("SendLoseToServer", "Start", [] { BootSeams::StartReportSender(); });
  Guarded("PlatFormInfo", "IniPlatInfo", [] { PlatFormInfo::IniPlatInfo(); });
  BootSeams::InstallFirstStepTable();
  Guarded("GameSendLose", "SendDeviceLog", [] { BootSeams::SendDeviceLog(); });
  BootServices::SendLose("10101", std::nullopt, "loseCode");
  FunctionUtil::DoFunc(Callable::Method(this, &Main::SetGameParam, "SetGameParam"), "", "", "");
  GameInitComplete();
}

void Main::SetGameParam() {
  Screen::SetSleepTimeout(Screen::kNeverSleep);
  Application::SetTargetFrameRate(60);
}

void Main::GameInitComplete() {
  // The end code stays empty because a return from CheckUpdata does not by itself mean that the
  // update is done; the chain goes on in UpdataComplete.
  FunctionUtil::DoFunc(Callable::Method(this, &Main::CheckUpdata, "CheckUpdata"), "10201", "", "10205");
}

void Main::CheckUpdata() {
  if (SystemConfig::IsEditor()) return UpdataComplete();
  // The check may answer after this object is destroyed. The Ref is empty by then, so the chain
  // stops instead of calling into a dead Main; UpdataComplete guards its own callback in the same
  // way.
  Ref<Main> self = this;
  BootSeams::CheckUpdate([self] {
    if (self) self->UpdataComplete();
  });
}

void Main::UpdataComplete() {
  GLog::SetCrashReportType();
  ApkLoading& loading = Loading();
  loading.SetProgress(0, 0);
  loading.ShowProgress(0.1f, LangUtilFirst::GetLang(LangUtilFirst::LANG2), 1);
  Ref<Main> self = this;
  Single<AssemblyLoader>::Instance()->LoadDlls(false, [self] {
    if (self) self->StartKovaGame();
  });
}

void Main::StartKovaGame() {
  ApkLoading& loading = Loading();
  if (GameObject* bottom = loading.ObjBottom()) bottom->SetActive(false);
  loading.ShowCenterLabel(LangUtilFirst::GetLang(LangUtilFirst::LANG20));
  // The entry type is looked up by name, and only after LoadDlls has called back. If it is not
  // found, the chain ends here with the loading screen still up.
  const TypeInfo* entry = Single<AssemblyLoader>::Instance()->GetDefType(kGameEntryType);
  if (entry == nullptr) {
    GLog::Error("程序集找不到KovaGame，请检查下dll是否加载完成", true);
    return;
  }
  AddComponent(*gameObject(), *entry);
}

}  // namespace kova
