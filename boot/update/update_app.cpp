// The whole-package road of UpdateManager: the store page in release builds (and on iOS), the
// download and the installer in debug builds. The store address from the reply is opened only
// when it is https or a store scheme.
#include <filesystem>

#include "boot/device/java_ios_bridge.h"
#include "boot/update/http_mass_load.h"
#include "boot/update/update_manager.h"
#include "foundation/boot_services.h"
#include "foundation/file_utils.h"
#include "foundation/glog.h"
#include "foundation/lang_util_first.h"
#include "foundation/system_config.h"
#include "platform/app.h"
#include "platform/text.h"

namespace kova {

namespace {

bool IsStoreAddress(const std::string& url) {
  for (const char* scheme : {"https://", "market://", "itms-apps://", "itms-appss://"}) {
    if (platform::StartsWithNoCase(url, scheme)) return true;
  }
  return false;
}

// Just the text is lowered, so end must be given in lower case: "Game.APK" matches ".apk". The
// size test comes first because the unsigned subtraction would wrap for a text shorter than end.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && platform::AsciiLower(text.substr(text.size() - end.size())) == end;
}

}  // namespace

// The argument is merely logged: CheckReturn passes a package address and AppDownComplete a local
// path, and both end in the same alert or store prompt.
void UpdateManager::InstallIpa(const std::string& ipaFilePath) {
  GLog::Info("开始安装：" + ipaFilePath);
  if (SystemConfig::IsDebug()) {
    BootServices::ShowAlert("ios需要更新完整包，请到发版页面下载安装", &Quit, {}, "确定", "取消", true,
                            platform::TextAnchor::MiddleCenter);
    return;
  }
  ShowStorePrompt();
}

void UpdateManager::ShowStorePrompt() {
  // The handler holds its own copy of the address, so it does not need the manager or the member
  // when the player answers.
  const std::string store = _appStoreURL;
  Ask(
      LangUtilFirst::GetLang("检测到有新版本，请前往商店进行更新！"),
      [store] {
        Step("10302");
        if (IsStoreAddress(store)) {
          platform::Application::OpenUrl(store);
        } else {
          GLog::Warning("[更新]商店地址不可用：" + store);
        }
        // Quits on both branches, so a refused store address also ends the session instead of
        // leaving an outdated client running.
        Quit();
      },
      &Quit);
}

void UpdateManager::CheckAppNetWork(const platform::Json& jsonData, const UpdateReply& reply) {
  std::filesystem::create_directories(SystemConfig::DownPath());
  Step("10301");
  // A reply without a size counts as 0 bytes.
  _totalSize = reply.size.value_or(0);
  if (!SystemConfig::IsDebug()) return ShowStorePrompt();
  _downFileName = GetNewPacketName(jsonData, reply);
  if (_downFileName.empty()) return AppDownError();
  const std::int64_t local = FileUtils::GetFileSize(_downFileName);
  std::string text = LangUtilFirst::GetLang("当前有新的游戏版本，资源已经下载完毕，是否进行安装？");
  // A file of exactly the announced size counts as already downloaded, but this changes just the
  // wording; sure runs DownApp in both cases. With 3145728 bytes announced and 1572864 on disk,
  // the prompt asks for the remaining 1.5MB.
  if (local != _totalSize) {
    const float rest = static_cast<float>(_totalSize) - static_cast<float>(local);
    text = FileUtils::ReplaceFirst(
        LangUtilFirst::GetLang("当前有新的游戏版本，剩余{0}资源等待下载，建议在WIFI环境下更新。\n确认下载？"), "{0}",
        AutoKbOrMb(rest), 0);
  }
  Ask(text, ForCheck(_checkId, [jsonData, reply](UpdateManager& m) { m.DownApp(jsonData, reply); }), &Quit);
}

// Keeps just the file name of the package address and places it in the download folder. A name
// that fails IsSafeFileName gives an empty path, which CheckAppNetWork turns into AppDownError.
std::string UpdateManager::GetNewPacketName(const platform::Json& jsonData, const UpdateReply& reply) {
  const std::string name = HttpLoaderVO::FileNameOf(Required(reply.newPacket, "newPacket", jsonData));
  if (!HttpLoaderVO::IsSafeFileName(name)) return "";
  return SystemConfig::DownPath() + "/" + name;
}

void UpdateManager::DownApp(const platform::Json& jsonData, const UpdateReply& reply) {
  Screens().showBottom();
  StartLoopCheckNetWork();
  Step("10207");
  const std::string& main = Required(reply.newPacket, "newPacket", jsonData);
  const std::string& extra = Required(reply.newPacket2, "newPacket2", jsonData);
  const std::string& sign = Required(reply.sign, "sign", jsonData);
  // The second address may be empty, but if present it has to pass the same test as the first.
  if (!IsAllowedAddress(main) || (!extra.empty() && !IsAllowedAddress(extra))) {
    GLog::Error("[更新]完整包地址不可用：" + main);
    return AppDownError();
  }
  const std::uint64_t id = _checkId;
  auto task = std::make_shared<HttpLoaderVO>();
  task->onProgress = [id](float rate, std::string slab, std::string size) {
    // ForCheck returns a function that is called at once, so capturing the arguments by reference
    // is fine here.
    ForCheck(id, [&](UpdateManager& m) { m.OnProgress(rate, slab, size); })();
  };
  task->mLab = "1/1";
  task->md5 = sign;
  task->onFail = [id](std::shared_ptr<HttpLoaderVO>) { ForCheck(id, [](UpdateManager& m) { m.AppDownError(); })(); };
  // The task owns onComplete, so a strong pointer inside it would form a cycle and the task would
  // never be freed.
  std::weak_ptr<HttpLoaderVO> weak = task;
  task->onComplete = ForCheck(id, [weak](UpdateManager& m) {
    if (auto finished = weak.lock()) m.AppDownComplete(finished->localPath());
  });
  task->SetMainAndExtraUrl(main, extra);
  HttpMassLoad::Load(task);
  // A queue left paused would keep the new task waiting forever, since OnChecking starts nothing
  // while paused.
  if (HttpMassLoad::IsPauseState()) HttpMassLoad::Resume();
}

void UpdateManager::AppDownComplete(const std::string& path) {
  CloseLoopCheckNetWork();
  Step("10208");
  GLog::Info("UpdateManager.AppDownComplete() 开始安装：\n" + path);
  switch (platform::Application::Platform()) {
    case platform::PlatformKind::IOS:
      return InstallIpa(path);
    case platform::PlatformKind::Android:
      return InstallApk(path);
    // On other platforms the file extension decides; a file that is neither kind is left in place
    // and nothing more happens.
    default:
      if (EndsWith(path, ".apk")) {
        Step("10210");
        return InstallApk(path);
      }
      if (EndsWith(path, ".ipa")) {
        Step("10211");
        return InstallIpa(path);
      }
  }
}

void UpdateManager::InstallApk(const std::string& apkFilePath) {
  GLog::Info("开始安装：" + apkFilePath);
  JavaIosBridge::Instance()->CallJava("InstallAPK", {apkFilePath});
}

void UpdateManager::AppDownError() {
  CloseLoopCheckNetWork();
  Step("10209");
  // This can run from inside OnLoadError, which by then has moved the failed group into a local
  // list, so emptying the queue does not disturb its loop.
  HttpMassLoad::Clear();
  Ask(LangUtilFirst::GetLang("下载完整包失败，是否重新下载"),
                 ForCheck(_checkId, [](UpdateManager& m) { m.Retry(); }), &Quit);
}

}  // namespace kova
