/*
 * Registers a wrapper around the update check that answers any exception with a reconnect alert
 * and then rethrows it to the caller.
 */
#include "boot/update/update_install.h"

#include <functional>

#include "boot/boot_seams.h"
#include "boot/update/update_manager.h"
#include "foundation/boot_services.h"
#include "foundation/glog.h"
#include "foundation/lang_util_first.h"
#include "platform/app.h"

namespace kova {

namespace {

void CheckUpdate(std::function<void()> enterGame) {
  try {
    UpdateManager::Instance()->CheckUpdate(enterGame);
  } catch (...) {
    BootServices::ShowAlert(
        LangUtilFirst::GetLang("连接不到服务器，是否重新连接"), [enterGame] {
          // A failed retry shows its own alert and rethrows, so a standard exception is logged
          // here rather than escaping the alert's button handler.
          try {
            CheckUpdate(enterGame);
          } catch (const std::exception& e) {
            GLog::Except(e, "UpdateManager.CheckUpdate");
          }
        },
        [] { platform::Application::Quit(); }, LangUtilFirst::GetLang("确定"), LangUtilFirst::GetLang("取消"), false,
        platform::TextAnchor::MiddleCenter);
    throw;
  }
}

}  // namespace

void InstallUpdateCheck() { BootSeams::SetCheckUpdate(&CheckUpdate); }

}  // namespace kova
