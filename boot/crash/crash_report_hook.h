// CrashReportHook: configures and starts the crash-report agent and gives the device fields it
// attaches to every report, read anew at each report. Made once (Instance) on the main thread;
// the agent may call the extras handler on the thread that builds a report.
#pragma once

#include "platform/crash.h"

namespace kova {

class CrashReportHook {
 public:
  // The first use configures the agent: debug mode off; no channel, version or user; delay 0.
  static CrashReportHook& Instance();

  // Enables the agent's exception handler and installs the extras handler.
  void Start();
  // "ScreenSolution", "deviceModel", "deviceName", "deviceType", "deviceUId", "gDId", "gDName",
  // "gDVdr", "gDVer", "gDVdrID", "graphicsMemorySize", "systemMemorySize", "EngineVersion".
  static platform::CrashAgent::Extras MyLogCallbackExtrasHandler();

 private:
  CrashReportHook();
};

}  // namespace kova
