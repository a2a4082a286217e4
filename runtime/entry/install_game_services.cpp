/*
 * Fills GameSeams slots with calls to the boot singletons and the connection class. The game entry
 * then reaches them through the slots without including their headers. Running it again replaces
 * the same slots with equivalent functions.
 */
#include "runtime/entry/install_game_services.h"

#include "boot/main/first_res_manager.h"
#include "boot/report/game_send_lose.h"
#include "boot/report/send_lose_to_server.h"
#include "boot/screens/apk_loading.h"
#include "boot/screens/system_alert.h"
#include "boot/sdk/sdk_interface.h"
#include "runtime/entry/game_seams.h"
#include "runtime/net/kova_connection.h"

namespace kova {

void InstallGameServices() {
  // The singleton is looked up when the slot is called, not here, so the slot keeps no pointer to
  // an instance.
  GameSeams::showLoadingCenterText = [](const std::string& text) { ApkLoading::Instance()->ShowCenterLabel(text); };
  GameSeams::showLoadingProgress = [](float value, const std::string& text, float time) {
    ApkLoading::Instance()->ShowProgress(value, text, time);
  };
  GameSeams::firstFontBundle = [] { return FirstResManager::Instance()->fontAb(); };
  GameSeams::disposeFirstRes = [] { FirstResManager::Instance()->Dispose(); };
  GameSeams::destroySdkInterface = &SDKInterface::DestroyInstance;
  GameSeams::destroySystemAlert = &SystemAlert::DestroyInstance;
  GameSeams::destroyApkLoading = &ApkLoading::DestroyInstance;
  GameSeams::setSendLoseDic = [](const std::vector<std::pair<std::string, std::string>>& table) {
    // The reporter takes its own table type, so the pairs are copied into a StepTable first.
    GameSendLose::SetSendLoseDicCopy(GameSendLose::StepTable(table.begin(), table.end()));
  };
  GameSeams::stopSendLoseToServer = [] {
    // Stop must come first, while the instance it acts on still exists.
    SendLoseToServer::Instance()->Stop();
    SendLoseToServer::DestroyInstance();
  };
  GameSeams::destroyKovaConnection = &Module::Net::KovaSocket::KovaConnection::DestroyInstance;
}

}  // namespace kova
