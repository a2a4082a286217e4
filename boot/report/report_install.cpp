#include "boot/report/report_install.h"

#include "boot/boot_seams.h"
#include "boot/report/game_send_lose.h"
#include "boot/report/lose_code_first_const.h"
#include "boot/report/send_lose_to_server.h"
#include "foundation/boot_services.h"

namespace kova {

void InstallLossReporter() {
  BootServices::SetSendLose(&GameSendLose::SendLose);
  BootSeams::SetStartReportSender([] { SendLoseToServer::Instance()->Start(); });
  BootSeams::SetInstallFirstStepTable([] {
    LoseCodeFirstConst::InitLoseConst();
    GameSendLose::SetSendLoseDic(LoseCodeFirstConst::loseConstDic());
  });
  BootSeams::SetSendDeviceLog(&GameSendLose::SendDeviceLog);
}

}  // namespace kova
