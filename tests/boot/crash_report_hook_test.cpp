/*
 * Checks the crash agent in two ways: by starting the hook directly and raising reports by hand,
 * and by running the boot from configuration files. Both tests read the agent's static state, so
 * they rely on the fixture resetting it before and after each test.
 */
#include "boot/crash/crash_report_hook.h"
#include <filesystem>
#include <fstream>

#include "boot/main/main.h"
#include "boot_fixture.h"

namespace kova::testing {
namespace {

using namespace platform;
namespace fs = std::filesystem;

class CrashReportHookTest : public BootFixture {};

// Gives the first value stored under the key. The marker for an absent key keeps it apart from an
// extra that is present but empty.
std::string Extra(const CrashReport& report, const std::string& key) {
  for (const auto& [k, v] : report.extras) {
    if (k == key) return v;
  }
  return "<missing>";
}

TEST_F(CrashReportHookTest, StartEnablesTheAgentAndEachReportGetsItsOwnExtras) {
  CrashReportHook::Instance().Start();
  EXPECT_TRUE(CrashAgent::ExceptionHandlerEnabled());
  EXPECT_FALSE(CrashAgent::DebugMode());
  CrashAgent::SetUserId("account-9");
  // The size changes between the two reports: extras gathered once in Start would give both the
  // same ScreenSolution.
  Screen::SetSize(750, 1334);
  CrashAgent::ReportException("Error", "first", "");
  Screen::SetSize(1334, 750);
  CrashAgent::ReportException("Error", "second", "");
  const auto reports = CrashAgent::Reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].userId, "account-9");
  EXPECT_EQ(Extra(reports[0], "ScreenSolution"), "750x1334");
  EXPECT_EQ(Extra(reports[1], "ScreenSolution"), "1334x750");
  EXPECT_EQ(Extra(reports[0], "deviceModel"), SystemInfo::Get().deviceModel);
  EXPECT_EQ(Extra(reports[0], "deviceType"), "Handheld");
  EXPECT_EQ(Extra(reports[0], "systemMemorySize"), std::to_string(SystemInfo::Get().systemMemorySize));
  EXPECT_EQ(Extra(reports[0], "EngineVersion"), Application::EngineVersion());
  std::vector<std::string> keys;
  // Comparing the whole list fixes the order and number of the keys, so a new extra must be added
  // here too.
  for (const auto& [k, v] : reports[0].extras) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"ScreenSolution", "deviceModel", "deviceName", "deviceType", "deviceUId",
                                            "gDId", "gDName", "gDVdr", "gDVer", "gDVdrID", "graphicsMemorySize",
                                            "systemMemorySize", "EngineVersion"}));
  bool printed = false;
  for (const auto& line : CrashAgent::LogLines()) printed |= line == "Plain: extra handler";
  EXPECT_TRUE(printed);
}

TEST_F(CrashReportHookTest, TheBootSetsTheStoredAccountAsUserId) {
  fs::create_directories(folders_.writable);
  // The temporary streams close at the end of their statements, so both files are complete before
  // Main is added.
  std::ofstream(folders_.writable / "extcfg.json") << R"({"Account":"player-1"})";
  std::ofstream(folders_.shipped / "syscfg.json") << R"({"DebugMode":"true","AppVersion":"1","Lang":"chinese_s"})";
  GameObject::Create("boot")->AddComponent<Main>();
  ASSERT_TRUE(StepUntil([] { return CrashAgent::UserId() == "player-1"; }));
}

}  // namespace
}  // namespace kova::testing
