/*
 * Sets up the crash-report agent in two stages: making the one instance configures it, and Start
 * arms it. Start also gives the agent a static handler, which gathers screen, device, graphics and
 * memory data as pairs of text. Since Start is a member, the configuration is in place before the
 * exception handler is enabled.
 */
#include "boot/crash/crash_report_hook.h"

#include <fmt/format.h>

#include "foundation/glog.h"
#include "platform/app/application.h"
#include "platform/app/screen.h"
#include "platform/app/system_info.h"

namespace kova {

using platform::CrashAgent;

CrashReportHook& CrashReportHook::Instance() {
  static CrashReportHook instance;
  return instance;
}

CrashReportHook::CrashReportHook() {
  GLog::Info("CrashReportHook: initialising the crash-report agent");
  CrashAgent::ConfigDebugMode(false);
  CrashAgent::ConfigDefault({.channel = "", .version = "", .user = "", .delaySeconds = 0});
}

void CrashReportHook::Start() {
  CrashAgent::EnableExceptionHandler();
  // The handler is a static member, so the agent needs no instance to call it.
  CrashAgent::SetExtrasHandler(&CrashReportHook::MyLogCallbackExtrasHandler);
  GLog::Info("CrashReportHook: the crash-report agent has started");
}

CrashAgent::Extras CrashReportHook::MyLogCallbackExtrasHandler() {
  CrashAgent::PrintLog(platform::CrashLogLevel::Plain, "extra handler");
  const platform::DeviceInfo& device = platform::SystemInfo::Get();
  // Both sides of a pair are text, so the numeric ids and sizes go through to_string; a 1920 by
  // 1080 screen is reported as "1920x1080".
  return {
      {"ScreenSolution", fmt::format("{}x{}", platform::Screen::Width(), platform::Screen::Height())},
      {"deviceModel", device.deviceModel},
      {"deviceName", device.deviceName},
      {"deviceType", platform::DeviceTypeName(device.deviceType)},
      {"deviceUId", device.deviceUniqueIdentifier},
      {"gDId", std::to_string(device.graphicsDeviceID)},
      {"gDName", device.graphicsDeviceName},
      {"gDVdr", device.graphicsDeviceVendor},
      {"gDVer", device.graphicsDeviceVersion},
      {"gDVdrID", std::to_string(device.graphicsDeviceVendorID)},
      {"graphicsMemorySize", std::to_string(device.graphicsMemorySize)},
      {"systemMemorySize", std::to_string(device.systemMemorySize)},
      {"EngineVersion", platform::Application::EngineVersion()},
  };
}

}  // namespace kova
