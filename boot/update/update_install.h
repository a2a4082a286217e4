// The update check's place in start-up: InstallUpdateCheck fills the boot's update seam with
// UpdateManager.CheckUpdate. A failure inside that call shows the update failure alert (sure
// runs the check again, cancel quits) and still reaches the boot's guarded call, which reports
// it (step "10205"). The host calls it at start-up; calling it again changes nothing. Main thread.
#pragma once

namespace kova {

void InstallUpdateCheck();

}  // namespace kova
