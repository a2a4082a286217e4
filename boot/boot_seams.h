// The boot sequence's calls into start-up work built elsewhere (the report sender, the first-
// stage step table, the activation log, the update check), as seams that work fills at start-up
// (before the first scene runs). Until a slot is filled its call writes one Info line naming the
// step and does what "nothing to do" would: the update check calls its enter-game action at
// once. Main thread.
// Step reports themselves go through BootServices::SendLose (foundation/boot_services.h).
#pragma once

#include <functional>

namespace kova {

class BootSeams {
 public:
  // SendLoseToServer.Start(): starts the report sender thread; reports queued so far leave.
  using StartReportSenderSlot = std::function<void()>;
  // LoseCodeFirstConst.InitLoseConst() then GameSendLose.SetSendLoseDic(first-stage table):
  // from here step reports carry their first-stage step names.
  using InstallFirstStepTableSlot = std::function<void()>;
  // GameSendLose.SendDeviceLog(): queues the activation record.
  using SendDeviceLogSlot = std::function<void()>;
  // UpdateManager.CheckUpdate(enterGame): runs the update check and flow; calls `enterGame`
  // once, on the main thread, when the client may start (perhaps frames later, perhaps never).
  using CheckUpdateSlot = std::function<void(std::function<void()> enterGame)>;

  static void SetStartReportSender(StartReportSenderSlot slot);
  static void SetInstallFirstStepTable(InstallFirstStepTableSlot slot);
  static void SetSendDeviceLog(SendDeviceLogSlot slot);
  static void SetCheckUpdate(CheckUpdateSlot slot);

  // The calls the boot makes. A slot's failure reaches the caller (the boot's guarded calls).
  static void StartReportSender();
  static void InstallFirstStepTable();
  static void SendDeviceLog();
  static void CheckUpdate(std::function<void()> enterGame);

  // Every slot empty again (tests).
  static void Reset();
};

}  // namespace kova
