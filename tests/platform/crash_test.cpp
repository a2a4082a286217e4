/*
 * Checks that CrashAgent turns explicit reports, exceptions logged to the console and uncaught
 * exceptions into reports, kept in memory and, once a folder is known, written as JSON. The agent,
 * the console and the application services hold process-wide state, which the fixture resets
 * around each test. Tests in which the process dies run that part in a child and inspect the files
 * it leaves, because its in-memory reports are lost with it.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/app.h"
#include "platform/console.h"
#include "platform/core.h"
#include "platform/crash.h"
#include "platform/testing.h"

namespace kova::platform {
namespace {

nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

// State is reset on both sides: before, so that earlier tests cannot influence this one, and
// after, so that no handler or folder path outlives the temporary folder.
class FreshCrashAgent : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAppServices();
    Console::Reset();
    CrashAgent::Reset();
  }
  void TearDown() override {
    CrashAgent::Reset();
    Console::Reset();
    ResetAppServices();
  }
  testing::TempFolder folder_;
};

TEST_F(FreshCrashAgent, ExplicitReportCarriesUserIdAndExtrasOfItsMoment) {
  int screenWidth = 750;
  CrashAgent::SetUserId("player-7");
  // The handler runs at every report, not once at registration. It captures the width by
  // reference, so each report shows the value of its own moment: 750 first, 1334 after the change.
  CrashAgent::SetExtrasHandler([&screenWidth] {
    // Logging from inside the handler calls back into the agent while a report is being made, so
    // the agent must cope with that re-entry.
    CrashAgent::PrintLog(CrashLogLevel::Plain, "extra handler");
    return CrashAgent::Extras{{"ScreenSolution", std::to_string(screenWidth) + "x1334"}, {"deviceModel", "X"}};
  });
  CrashAgent::ReportException("agent【内服】 资源版本号@3", "[Error](01:02:03:4)-boom", "");
  screenWidth = 1334;
  CrashAgent::ReportException("agent", "second", "trace");

  const auto reports = CrashAgent::Reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].name, "agent【内服】 资源版本号@3");
  EXPECT_EQ(reports[0].message, "[Error](01:02:03:4)-boom");
  EXPECT_FALSE(reports[0].uncaught);
  EXPECT_EQ(reports[0].userId, "player-7");
  const CrashAgent::Extras first{{"ScreenSolution", "750x1334"}, {"deviceModel", "X"}};
  EXPECT_EQ(reports[0].extras, first);
  EXPECT_EQ(reports[1].extras[0].second, "1334x1334");
  EXPECT_EQ(reports[1].stack, "trace");
  // One line for each of the two reports shows that the handler ran exactly once per report.
  EXPECT_EQ(CrashAgent::LogLines(), (std::vector<std::string>{"Plain: extra handler", "Plain: extra handler"}));
  EXPECT_TRUE(reports[0].file.empty()) << "no folder set: memory only";
}

TEST_F(FreshCrashAgent, ReportsGoToTheWritableDataFolderByDefault) {
  Application::SetWritableDataFolder((folder_ / "data").string());
  CrashAgent::ReportException("type", "message", "");
  const auto reports = CrashAgent::Reports();
  ASSERT_EQ(reports.size(), 1u);
  // With no report folder set, the agent falls back to "crash_reports" below the writable data
  // folder and creates what is missing.
  EXPECT_EQ(reports[0].file.parent_path(), folder_ / "data" / "crash_reports");
  EXPECT_TRUE(std::filesystem::exists(reports[0].file));
}

TEST_F(FreshCrashAgent, ReportsAreWrittenToTheReportFolder) {
  CrashAgent::SetReportFolder(folder_ / "crash");
  CrashAgent::SetUserId("u1");
  CrashAgent::SetExtrasHandler([] { return CrashAgent::Extras{{"b", "2"}, {"a", "1"}}; });
  // The byte 0xFF can never occur in UTF-8, and JSON text must be valid UTF-8. The report has to
  // replace it with U+FFFD, the bytes EF BF BD checked below, instead of failing to write.
  CrashAgent::ReportException("type", "message \xff cut", "stack");
  const auto reports = CrashAgent::Reports();
  ASSERT_EQ(reports.size(), 1u);
  ASSERT_FALSE(reports[0].file.empty());
  EXPECT_EQ(reports[0].file.parent_path(), folder_ / "crash");
  const auto doc = ReadJson(reports[0].file);
  EXPECT_EQ(doc["name"], "type");
  EXPECT_EQ(doc["userId"], "u1");
  EXPECT_EQ(doc["stack"], "stack");
  EXPECT_EQ(doc["message"], "message \xEF\xBF\xBD cut");
  EXPECT_EQ(doc["extras"]["a"], "1");
}

TEST_F(FreshCrashAgent, ConfigurationIsRecorded) {
  CrashAgent::ConfigDebugMode(true);
  CrashAgent::ConfigDefault({"", "", "", 0});
  EXPECT_TRUE(CrashAgent::DebugMode());
  EXPECT_EQ(CrashAgent::GetDefaults().delaySeconds, 0);
  CrashAgent::ConfigDebugMode(false);
  CrashAgent::ConfigDefault({"channel", "1.0", "someone", 2.5});
  EXPECT_FALSE(CrashAgent::DebugMode());
  EXPECT_EQ(CrashAgent::GetDefaults().channel, "channel");
  EXPECT_EQ(CrashAgent::GetDefaults().delaySeconds, 2.5);
}

TEST_F(FreshCrashAgent, DebugModeEchoesToTheEngineConsole) {
  // Printed while debug mode is still off, so it must not reach the console; only the second line
  // may appear there.
  CrashAgent::PrintLog(CrashLogLevel::Warning, "quiet");
  CrashAgent::ConfigDebugMode(true);
  CrashAgent::PrintLog(CrashLogLevel::Plain, "loud");
  const auto lines = Console::Recent();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Plain: loud");
  EXPECT_EQ(lines[0].type, LogType::Log);
}

TEST_F(FreshCrashAgent, ExceptionHandlerTurnsReportedExceptionsIntoReports) {
  // Until the handler is enabled, logged exceptions leave no report, and enabling it later does
  // not pick this one up.
  Console::LogException(InvalidOperationException("before enabling"));
  EXPECT_TRUE(CrashAgent::Reports().empty());

  CrashAgent::EnableExceptionHandler();
  EXPECT_TRUE(CrashAgent::ExceptionHandlerEnabled());
  Console::LogException(InvalidOperationException("caught by the platform"));
  // Only lines of the exception type become reports, which is why the count below stays at one.
  Console::Error("an error line is not an exception");
  const auto reports = CrashAgent::Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].uncaught);
  EXPECT_EQ(reports[0].name, "UncaughtException");
  EXPECT_EQ(reports[0].message, "InvalidOperationException: caught by the platform");
  EXPECT_NE(reports[0].stack.find("  at "), std::string::npos);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wterminate"
[[noreturn]] void EscapeNoexcept() noexcept { throw FormatException("escaped everything"); }
#pragma GCC diagnostic pop

TEST_F(FreshCrashAgent, UncaughtExceptionIsWrittenBeforeTheProcessEnds) {
  // Forked, not re-run: the child must write into this fixture's folder.
  GTEST_FLAG_SET(death_test_style, "fast");
  const auto crashFolder = folder_ / "crash";
  // The empty pattern accepts any error output; only the death itself is checked here, and the
  // report is checked through the file afterwards.
  EXPECT_DEATH(
      {
        CrashAgent::SetReportFolder(crashFolder);
        CrashAgent::EnableExceptionHandler();
        EscapeNoexcept();
      },
      "");
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(crashFolder)) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  const auto doc = ReadJson(files[0]);
  EXPECT_EQ(doc["message"], "FormatException: escaped everything");
  EXPECT_EQ(doc["uncaught"], true);
}

// Finished reports carry the .json extension and unfinished ones must not, so a file may get that
// name only when its content is complete.
TEST_F(FreshCrashAgent, AKillMidWriteNeverLeavesATornReportAndItsLeftoversGoAtTheNextStart) {
  // A child writes 1 MiB reports without end; it is killed at a different moment each time.
  const auto crashFolder = folder_ / "crash";
  const std::string big(1 << 20, 'x');
  // The delay before the kill is 30 ms plus round * 37 % 120 ms: 30 ms in round 0, 67 in round 1,
  // 58 in round 4. No two of the 20 rounds share a delay.
  for (int round = 0; round < 20; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child never leaves its loop, so it cannot fall through into the rest of the test and run
    // it a second time.
    if (child == 0) {
      CrashAgent::SetReportFolder(crashFolder);
      for (;;) CrashAgent::ReportException("Big", big, {});
    }
    ::usleep(static_cast<useconds_t>(30000 + (round * 37 % 120) * 1000));
    ::kill(child, SIGKILL);
    // Waiting reaps the killed child and makes sure it no longer writes when the next round starts
    // or the folder is read.
    int status = 0;
    ::waitpid(child, &status, 0);
  }
  int reports = 0, leftovers = 0;
  for (const auto& entry : std::filesystem::directory_iterator(crashFolder)) {
    if (entry.path().extension() != ".json") {
      ++leftovers;
      continue;
    }
    ++reports;
    const auto doc = ReadJson(entry.path());  // a torn file would not parse
    EXPECT_EQ(doc["message"].get<std::string>().size(), big.size()) << entry.path();
  }
  // Without at least one finished report, the loop above would have proved nothing.
  EXPECT_GT(reports, 0);
  CrashAgent::SetReportFolder(crashFolder);
  CrashAgent::EnableExceptionHandler();  // the next start
  int after = 0;
  for (const auto& entry : std::filesystem::directory_iterator(crashFolder)) after += entry.path().extension() != ".json";
  // The number of leftovers is only mentioned, not required, because the kills may happen to leave
  // none.
  EXPECT_EQ(after, 0) << leftovers << " temporary files were left by the kills";
}

}  // namespace
}  // namespace kova::platform
