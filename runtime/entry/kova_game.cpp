/*
 * Carries the game from boot to running scripts and takes it down again. Awake prepares the step
 * table, Start looks for the manifest, StartPreLoad connects the UI toolkit and waits for the
 * preload list, DoPreload loads that batch, and StartLua starts the Lua host. The later stages run
 * from callbacks, which hold a Ref and do nothing once the game object is gone. Outside services
 * are reached through GameSeams slots, which may be empty.
 */
#include "runtime/entry/kova_game.h"

#include <filesystem>

#include "foundation/boot_services.h"
#include "foundation/callback.h"
#include "foundation/dispatcher.h"
#include "foundation/glog.h"
#include "foundation/loop_manager.h"
#include "foundation/system_config.h"
#include "platform/app/input.h"
#include "platform/bundles/asset_bundle.h"
#include "platform/console.h"
#include "runtime/assets/asset_loader.h"
#include "runtime/assets/load_data_pool.h"
#include "runtime/assets/loader_config_manager.h"
#include "runtime/assets/loader_util.h"
#include "runtime/assets/mass_loader.h"
#include "runtime/assets/memory_dispose.h"
#include "runtime/assets/res_pool.h"
#include "runtime/assets/shader_mgr.h"
#include "runtime/entry/game_seams.h"
#include "runtime/entry/lose_const.h"
#include "runtime/entry/module_command.h"
#include "uikit/agent/kova_ui_agent.h"

namespace kova {

namespace {

// Calls a slot if it is filled and otherwise does nothing. Any result is dropped, so a slot whose
// answer matters has to be tested and called directly.
template <class F, class... A>
void Call(const F& slot, A&&... args) {
  if (slot) slot(std::forward<A>(args)...);
}

void SendLose(std::string_view step) { BootServices::SendLose(std::string(step), std::nullopt, "loseCode"); }

}  // namespace

void KovaGame::Awake() {
  Call(GameSeams::markMainThread);
  Call(GameSeams::initModelRuntime);
  GLog::Info("===> KovaGame <====");
  _instance = this;
  LoseConst::InitLoseConst();
  // Installed in Awake, so the table is in place before Start reports its first step.
  Call(GameSeams::setSendLoseDic, LoseConst::loseConstDic());
}

void KovaGame::Start() {
  if (SystemConfig::GetSysCfg("Lang").empty()) Call(GameSeams::showLoadingCenterText, std::string("启动中(此过程不消耗流量)"));
  SendLose(LoseConst::START_GAME_INIT_LOAD);
  if (SystemConfig::IsDebug()) Call(GameSeams::addDebuggerWindow, gameObject());
  // Called directly because the returned bundle is needed. Both an empty slot and a null bundle
  // leave the font unregistered.
  if (GameSeams::firstFontBundle) {
    if (platform::AssetBundle* font = GameSeams::firstFontBundle()) ResPool::AddAssetVOForFirst("Font/msyh", font);
  }
  platform::Ref<KovaGame> self = this;
  LoaderConfigManager::FindManifest([self] {
    if (KovaGame* game = self.Get()) game->StartPreLoad();
  });
  EmptyDownloadFolder();
}

void KovaGame::EmptyDownloadFolder() {
  // Deletes the whole folder and creates it again empty. A filesystem error is reported and logged
  // but does not stop start-up; the folder may then be partly emptied or absent.
  try {
    const std::filesystem::path down = SystemConfig::DownPath();
    std::filesystem::remove_all(down);
    std::filesystem::create_directories(down);
  } catch (const std::exception& e) {
    SendLose(LoseConst::DEL_INSTALL_EXCEPT);
    GLog::Error(std::string("删除旧资源出错") + e.what());
  }
}

void KovaGame::StartPreLoad() {
  SendLose(LoseConst::GAME_RES_PRELOAD);
  InitKovaUIAgent();
  platform::Ref<KovaGame> self = this;
  _preloadListener = MakeCallback("KovaGame", "DoPreload", std::function<void(std::vector<std::string>)>(
                                                               [self](std::vector<std::string> list) {
                                                                 if (KovaGame* game = self.Get()) game->DoPreload(std::move(list));
                                                               }));
  // The listener goes in before InitPreloadCfg, so a completion raised during that call is not
  // missed.
  Dispatcher::AddMessageListener(std::string(ModuleCommand::LOAD_PRELOAD_CONFIG_COMPLETE), _preloadListener);
  LoaderUtil::InitPreloadCfg();
}

void KovaGame::InitKovaUIAgent() {
  KovaUIAgent::InitLoadProxy(&AssetLoader::KovaUILoaderUITexture, &AssetLoader::KovaUILoaderPrefab);
  KovaUIAgent::SetLoadShaderFun(&ShaderMgr::Find);
  KovaUIAgent::SetLogInfo([](const platform::Value& message, bool writeStack) { GLog::Info(message, writeStack); });
  // The slots are read at each call, not captured here, so a Lua host that fills them later is
  // still reached.
  KovaUIAgent::SetDisposeFun([](platform::Object* obj) { Call(GameSeams::disposeObject, obj); });
  KovaUIAgent::SetPlaySoundFun([](const std::string& key) {
    Call(GameSeams::doDispatcher, std::string(ModuleCommand::PLAY_KOVA_UI_AUDIO), platform::Value(key));
  });
}

void KovaGame::DoPreload(std::vector<std::string> list) {
  // Raised for the preload batch only; StartLua sets it back to Normal once the batch is complete.
  platform::AssetBundle::SetBackgroundLoadingPriority(platform::ThreadPriority::High);
  platform::Ref<KovaGame> self = this;
  AssetLoader::DoBatchLoad(
      list,
      [self] {
        if (KovaGame* game = self.Get()) game->PreLoadComplete();
      },
      [](std::int32_t, std::int32_t) {}, true);
}

void KovaGame::PreLoadComplete() {
  // Sends the bar to 90 percent over one second. StartLua follows at once and does not wait for
  // the bar.
  Call(GameSeams::showLoadingProgress, 0.9f, std::string(), 1.0f);
  StartLua();
}

void KovaGame::StartLua() {
  platform::AssetBundle::SetBackgroundLoadingPriority(platform::ThreadPriority::Normal);
  Call(GameSeams::initEngine, gameObject());
  MemoryDispose::Open(true);
}

void KovaGame::Update() {
  if (platform::Input::KeyDown(platform::KeyCode::Escape)) Call(GameSeams::doBackPress);
}

void KovaGame::OnApplicationPause(bool pauseStatus) {
  // Runs on both pausing and returning: a pause sends true and clears _homeResume, and a return
  // sends false and sets it.
  _homeResume = !pauseStatus;
  Call(GameSeams::doDispatcher, std::string(ModuleCommand::ON_APPLICATION_PAUSE), platform::Value(pauseStatus));
}

void KovaGame::OnApplicationQuit() {
  platform::Console::Log("KovaGame:OnApplicationQuit");
  Call(GameSeams::doNetClose);
  GLog::ReleaseLog();
  GLog::ClearLogFile(10);
}

void KovaGame::OnDestroy() {
  platform::Console::Log("KovaGame:OnDestroy");
  _instance = nullptr;
  // The listener exists only once StartPreLoad has run. It is kept in a member because removal has
  // to pass the same callback that was added.
  if (_preloadListener) {
    Dispatcher::RemoveMessageListener(std::string(ModuleCommand::LOAD_PRELOAD_CONFIG_COMPLETE), _preloadListener);
  }
  Call(GameSeams::releaseModelRuntime);
  Call(GameSeams::disposeFirstRes);
  // Loading data, loaders and pools go before the singletons behind the slots. The Lua host goes
  // near the end, so script events raised by the earlier steps can still reach it.
  LoadDataPool::Dispose();
  MassLoader::Dispose();
  ResPool::Destroy();
  LoopManager::Dispose();
  MemoryDispose::Dispose();
  Call(GameSeams::destroySdkInterface);
  Call(GameSeams::destroyKovaConnection);
  Call(GameSeams::destroyUpdateManager);
  Call(GameSeams::destroySystemAlert);
  Call(GameSeams::destroyApkLoading);
  Call(GameSeams::stopSendLoseToServer);
  Call(GameSeams::destroyLuaEngine);
  Call(GameSeams::disposeGlobalData);
}

}  // namespace kova
