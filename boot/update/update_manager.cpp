/*
 * Runs the update check from request to decision: clean old resources, ask the server, then enter
 * the game or go on to the package or diff download. Each check takes a new _checkId, and ForCheck
 * ties asynchronous handlers to it so answers to an abandoned check do nothing. Within one check,
 * _checkReturnState lets just the first reply or error through. Retry starts the sequence again
 * with the same enter-game callback.
 */
#include "boot/update/update_manager.h"

#include "boot/http/web_http.h"
#include "boot/report/game_send_lose.h"
#include "boot/update/http_mass_load.h"
#include "foundation/boot_services.h"
#include "foundation/callback.h"
#include "foundation/file_utils.h"
#include "foundation/function_util.h"
#include "foundation/glog.h"
#include "foundation/json_util.h"
#include "foundation/lang_util_first.h"
#include "foundation/loop_manager.h"
#include "foundation/system_config.h"
#include "foundation/url_util.h"
#include "platform/app.h"
#include "platform/text.h"

namespace kova {

namespace {

// The most recently constructed manager. Handlers reach it through this pointer instead of holding
// one of their own that could dangle.
UpdateManager* live = nullptr;

bool HasNetwork() {
  return platform::Application::InternetReachability() != platform::Reachability::NotReachable;
}

}  // namespace

UpdateManager::UpdateManager() { live = this; }

void UpdateManager::OnDestroy() {
  // The label callback captures this directly, without ForCheck, so it has to be removed before
  // the object goes away.
  LoopManager::RemoveFromInterval(Key("UpdateKey"));
  CloseLoopCheckNetWork();
  ++_checkId;  // every handler still in flight is stale now
  // A newer manager may already have taken the place, and must not be cleared by the older one's
  // end.
  if (live == this) live = nullptr;
}

UpdateScreens& UpdateManager::Screens() {
  static UpdateScreens screens = UpdateScreens::Real();
  return screens;
}

void UpdateManager::SetScreens(UpdateScreens screens) { Screens() = std::move(screens); }

// Binds an action to one check. If a retry raises _checkId from 3 to 4, a handler made with 3
// still gets called but returns without acting.
std::function<void()> UpdateManager::ForCheck(std::uint64_t id, std::function<void(UpdateManager&)> action) {
  return [id, action = std::move(action)] {
    if (live != nullptr && live->_checkId == id) action(*live);
  };
}

void UpdateManager::Quit() { platform::Application::Quit(); }

void UpdateManager::Step(const char* step) { BootServices::SendLose(step, std::nullopt, "loseCode"); }

void UpdateManager::Ask(const std::string& text, std::function<void()> sure, std::function<void()> cancel) {
  BootServices::ShowAlert(text, std::move(sure), std::move(cancel), LangUtilFirst::GetLang("确定"),
                          LangUtilFirst::GetLang("取消"), false, platform::TextAnchor::MiddleCenter);
}

// The parameter is taken by value, so the callback is copied before the member it came from is
// assigned again.
void UpdateManager::Retry() { CheckUpdate(_enterGame); }

bool UpdateManager::IsAllowedAddress(const std::string& url) { return IsAcceptedAddress(url, SystemConfig::IsDebug()); }

// Returns the reference it was given, so the value must outlive the result; callers pass fields of
// a reply they still hold.
const std::string& UpdateManager::Required(const std::string& value, const char* name, const platform::Json& where) {
  if (value.empty()) {
    GLog::Error(std::string("[更新]回复缺少字段：") + name);
    JsonUtil::JsonException(name, &where);
  }
  return value;
}

void UpdateManager::CheckUpdate(std::function<void()> enterGame) {
  _checkReturnState = false;
  _enterGame = std::move(enterGame);
  const std::uint64_t id = ++_checkId;
  FunctionUtil::DoFunc(MakeCallback("UpdateManager", "DelOldRes", [this] { DelOldRes(); }), "10102", "10103", "10104");
  LoopManager::AddToInterval(Key("UpdateKey"), MakeCallback("UpdateManager", "UpdateCenterLabel", [this] {
                               UpdateCenterLabel();
                             }),
                             kLabelPeriod, {});
  const std::string address = UrlUtil::GetUpdateUrl();
  // The network is tested once here. After the alert, sure starts the check without testing again,
  // and a request that then fails ends in CheckError.
  if (HasNetwork()) return StartCheck(address);
  Ask(LangUtilFirst::GetLang("检测到本地网络未连接，请检查网络"),
      ForCheck(id, [address](UpdateManager& m) { m.StartCheck(address); }), &Quit);
}

void UpdateManager::DelOldRes() {
  const std::string downloaded = SystemConfig::GetExtCfg("ResVersion");
  if (downloaded.empty()) return;
  // Downloaded resources are removed only when older than the packaged ones: 105 against 110 is
  // deleted, 110 against 110 is kept. std::stoi throws on text that does not start with a number.
  if (std::stoi(downloaded) >= std::stoi(SystemConfig::GetSysCfg("ResVersion"))) return;
  const std::string resFolder = SystemConfig::ResPathPackOut();
  if (SystemConfig::GetSysCfg("AppType") == PKG_TYPE_ALL) {
    FileUtils::DelDir(resFolder);
    return;
  }
  for (const char* folder : {"config", "code", "luascript"}) FileUtils::DelDir(resFolder + "/" + folder);
}

void UpdateManager::UpdateCenterLabel() {
  // Shows zero to three dots, then starts over.
  Screens().showCenterLabel(LangUtilFirst::GetLang("正在检查更新") + std::string(_updateTime, '.'));
  _updateTime = (_updateTime + 1) % 4;
}

void UpdateManager::HideCenterLabel() {
  LoopManager::RemoveFromInterval(Key("UpdateKey"));
  Screens().hideCenterLabel();
}

void UpdateManager::StartCheck(const std::string& url) {
  _curUrl = url;
  const std::uint64_t id = _checkId;
  SendCheck(id);
  // Sends the request a second time if nothing has come back by then. An error also counts as an
  // answer, so it is not followed by a resend.
  LoopManager::SetTimeout(MakeCallback("UpdateManager", "Resend", ForCheck(id, [id](UpdateManager& m) {
                                         if (m._checkReturnState) return;
                                         GLog::Warning("[更新]超时异常，准备重置");
                                         m.SendCheck(id);
                                       })),
                          kResendDelay);
}

void UpdateManager::SendCheck(std::uint64_t id) {
  if (!IsAllowedAddress(_curUrl)) {
    GLog::Warning("[更新]更新地址不是https：" + _curUrl);
    // The message is stored before CheckError, which reads it back for the log.
    WebHttp::SeterrorMsg("update address refused: " + _curUrl);
    return CheckError(id);
  }
  try {
    WebHttp::AsynGet(
        _curUrl,
        [id](const platform::Json& reply) { ForCheck(id, [&reply, id](UpdateManager& m) { m.CheckReturn(id, reply); })(); },
        ForCheck(id, [id](UpdateManager& m) { m.CheckError(id); }));
  } catch (const std::exception& e) {
    WebHttp::SeterrorMsg(e.what());
    CheckError(id);
  }
}

void UpdateManager::CheckReturn(std::uint64_t id, const platform::Json& jsonData) {
  // After a resend two replies can arrive; the second stops here, as does one from an earlier
  // check.
  if (_checkReturnState || id != _checkId) return;
  // Downloads left from an earlier attempt are dropped before this reply queues its own.
  HttpMassLoad::Clear();
  Screens().setLoadLabel(LangUtilFirst::GetLang("准备下载资源"));
  _checkReturnState = true;
  HideCenterLabel();
  const UpdateReply reply = ReadUpdateReply(jsonData);
  const std::string& code = Required(reply.code, "code", jsonData);
  SystemConfig::Setupf(reply.upf);
  SystemConfig::SetclientIp(reply.srcIp);
  SystemConfig::SetresStaticAddr(reply.resStatic);
  _appStoreURL = reply.appResourceUrl;
  if (code == CODE_DIFF) {
    Step("10202");
    return CheckDiffNetWork(jsonData, reply);
  }
  if (code == CODE_APP) {
    Step("10204");
    // On iOS the package is never downloaded: the flow goes straight to the install alert or store
    // prompt.
    if (platform::Application::Platform() == platform::PlatformKind::IOS) {
      return InstallIpa(Required(reply.newPacket, "newPacket", jsonData));
    }
    return CheckAppNetWork(jsonData, reply);
  }
  // A code that is neither a diff nor a package update lets the player in.
  Step("10203");
  CallEnterGame();
}

void UpdateManager::CheckError(std::uint64_t id) {
  if (_checkReturnState || id != _checkId) return;
  _checkReturnState = true;
  HideCenterLabel();
  Step("10206");
  GameSendLose::SendHttpLog(_curUrl, WebHttp::errorMsg());
  ShowCheckFailure();
}

void UpdateManager::ShowCheckFailure() {
  // The network state is read at the moment of failure, so the text tells a lost connection from
  // an unreachable server.
  const char* text = HasNetwork() ? "连接不到服务器，是否重新连接" : "检测到本地网络不稳定，是否重新连接";
  Ask(LangUtilFirst::GetLang(text), ForCheck(_checkId, [](UpdateManager& m) { m.Retry(); }), &Quit);
}

void UpdateManager::CallEnterGame() {
  Screens().hideAlert();
  if (_enterGame) _enterGame();
}

}  // namespace kova
