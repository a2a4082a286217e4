/*
 * Keeps one replaceable std::function per start-up step in a single shared struct: a setter
 * overwrites its slot, and each call tests the slot first, since invoking an empty std::function
 * throws std::bad_function_call.
 */
#include "boot/boot_seams.h"

#include <utility>

#include "foundation/glog.h"

namespace kova {
namespace {

struct Slots {
  BootSeams::StartReportSenderSlot startReportSender;
  BootSeams::InstallFirstStepTableSlot installFirstStepTable;
  BootSeams::SendDeviceLogSlot sendDeviceLog;
  BootSeams::CheckUpdateSlot checkUpdate;
};

// Built on first use, so a setter that runs during another file's static initialisation still
// finds the slots constructed.
Slots& S() {
  static Slots slots;
  return slots;
}

}  // namespace

void BootSeams::SetStartReportSender(StartReportSenderSlot slot) { S().startReportSender = std::move(slot); }
void BootSeams::SetInstallFirstStepTable(InstallFirstStepTableSlot slot) {
  S().installFirstStepTable = std::move(slot);
}
void BootSeams::SetSendDeviceLog(SendDeviceLogSlot slot) { S().sendDeviceLog = std::move(slot); }
void BootSeams::SetCheckUpdate(CheckUpdateSlot slot) { S().checkUpdate = std::move(slot); }

void BootSeams::StartReportSender() {
  if (!S().startReportSender) return GLog::Info("Boot: no report sender linked; reports stay queued");
  S().startReportSender();
}

void BootSeams::InstallFirstStepTable() {
  if (!S().installFirstStepTable) return GLog::Info("Boot: no first-stage step table linked");
  S().installFirstStepTable();
}

void BootSeams::SendDeviceLog() {
  if (!S().sendDeviceLog) return GLog::Info("Boot: no activation log linked");
  S().sendDeviceLog();
}

void BootSeams::CheckUpdate(std::function<void()> enterGame) {
  // Returning here keeps the fallback below from using enterGame after it has been moved from.
  if (S().checkUpdate) return S().checkUpdate(std::move(enterGame));
  GLog::Info("Boot: no update check linked; nothing to update, entering the game");
  if (enterGame) enterGame();
}

// Assigning a fresh struct empties the slots together, including a field added to Slots later.
void BootSeams::Reset() { S() = Slots{}; }

}  // namespace kova
