// The network watchdog of UpdateManager: every 10 s during a download phase it pauses the
// downloader when the device lost its network or no progress came for 30 s, and asks the
// player to go on; otherwise it resumes a paused downloader.
#include "boot/update/http_mass_load.h"
#include "boot/update/update_manager.h"
#include "foundation/boot_services.h"
#include "foundation/callback.h"
#include "foundation/glog.h"
#include "foundation/lang_util_first.h"
#include "foundation/loop_manager.h"
#include "platform/app.h"

namespace kova {

void UpdateManager::StartLoopCheckNetWork() {
  _lastUpdateTime = LoopManager::now();
  LoopManager::AddToInterval(Key("StartLoopCheckNetWork"),
                             MakeCallback("UpdateManager", "CheckNetWork", [this] { CheckNetWork(); }),
                             kWatchdogPeriod, {});
}

void UpdateManager::CloseLoopCheckNetWork() { LoopManager::RemoveFromInterval(Key("StartLoopCheckNetWork")); }

void UpdateManager::CheckNetWork() {
  const float elapsed = LoopManager::now() - _lastUpdateTime;
  const bool stalled = elapsed >= kStallLimit;
  if (stalled || HttpMassLoad::IsNetReachable()) {
    CloseLoopCheckNetWork();
    GLog::Info(std::string(">>>>>网络断开<<<<<<") + (stalled ? "True" : "False"));
    if (!HttpMassLoad::IsPauseState()) HttpMassLoad::Pause();
    BootServices::ShowAlert(
        LangUtilFirst::GetLang("网络异常,请检查网络"),
        ForCheck(_checkId,
                 [](UpdateManager& m) {
                   HttpMassLoad::Resume();
                   m.StartLoopCheckNetWork();
                 }),
        {}, LangUtilFirst::GetLang("确定"), LangUtilFirst::GetLang("取消"), true, platform::TextAnchor::MiddleCenter);
    return;
  }
  GLog::Info(">>>>>网络正常<<<<<<");
  Screens().hideAlert();
  if (HttpMassLoad::IsPauseState()) HttpMassLoad::Resume();
}

}  // namespace kova
