// The loss reporter's place in start-up: InstallLossReporter fills the foundation's step-report
// seam with GameSendLose.SendLose, the boot's seams for the report sender start, the
// first-stage step table and the activation log, and the resolver's device values (PFMgr,
// PlatFormInfo). boot::InstallServices calls it at start-up, before
// the first step report; calling it again changes nothing. Main thread.
#pragma once

namespace kova {

void InstallLossReporter();

}  // namespace kova
