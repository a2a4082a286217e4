/*
 * Connects the loss reporter to the hooks that the start-up code calls, so Main can report without
 * including the reporter's classes. Installing only registers functions: the sender starts and the
 * step table is filled when the matching hook runs. InstallLossReporter therefore has to come
 * before the first of those calls.
 */
#include "boot/report/report_install.h"

#include "boot/boot_seams.h"
#include "boot/report/game_send_lose.h"
#include "boot/report/lose_code_first_const.h"
#include "boot/report/send_lose_to_server.h"
#include "boot/report/send_lose_util.h"
#include "boot/device/pf_mgr.h"
#include "boot/device/plat_form_info.h"
#include "foundation/boot_services.h"

namespace kova {
namespace {

// The device bridge's report values; a query that raises is the resolver's "".
std::string DeviceValue(std::string_view key) {
  // Numbers are passed on as decimal text; a key not listed here gives "".
  if (key == "agent_id") return std::to_string(PFMgr::GetAgentId());
  if (key == "pf") return std::to_string(PFMgr::GetPfNum());
  if (key == "disk_size") return std::to_string(PlatFormInfo::GetTotalInternalMemorySize());
  if (key == "remain_memory") return std::to_string(PlatFormInfo::GetAvailableMemory());
  if (key == "remain_disk_size") return std::to_string(PlatFormInfo::GetAvailableInternalMemorySize());
  return "";
}

}  // namespace

void InstallLossReporter() {
  BootServices::SetSendLose(&GameSendLose::SendLose);
  BootSeams::SetStartReportSender([] { SendLoseToServer::Instance()->Start(); });
  BootSeams::SetInstallFirstStepTable([] {
    LoseCodeFirstConst::InitLoseConst();
    // Shares the map itself and makes no copy.
    GameSendLose::SetSendLoseDic(LoseCodeFirstConst::loseConstDic());
  });
  BootSeams::SetSendDeviceLog(&GameSendLose::SendDeviceLog);
  SendLoseUtil::SetDeviceValueSource(&DeviceValue);
}

}  // namespace kova
