/*
 * Tests the guarded call helpers of FunctionUtil: which step codes DoFunc reports, what it logs
 * when the callable throws, how it passes arguments on, and how SecurityRunFunc contains a failing
 * callback. Reports land in the recording boot services and log lines in the captured logger, and
 * the tests read these records after the calls. Both records grow with each call, so the table
 * test clears them before every case.
 */
#include "foundation/function_util.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "fixtures.h"
#include "foundation/callback.h"
#include "recording_boot_services.h"

namespace kova {
namespace {

using platform::Callable;
using testing::FreshLogger;
using testing::RecordingBootServices;

// Throws a platform exception from a named method, so the log line can be checked for class,
// method and stack.
struct Worker {
  void Run() { throw platform::InvalidOperationException("boom"); }
};

class GuardedCalls : public FreshLogger {
 protected:
  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> errors;
    for (const auto& line : captured_.Lines()) {
      if (line.rfind("[Error]", 0) == 0) errors.push_back(line);
    }
    return errors;
  }

  // As a fixture member it is built anew for each test, so no reports carry over.
  RecordingBootServices boot_;
};

TEST_F(GuardedCalls, DoFuncReportsStartAndEndOrStartAndErrorCodes) {
  // Absent leaves the Callable empty, which is a different case from one that fails.
  enum class Func { Returns, Fails, Absent };
  struct Case {
    const char* name;
    Func func;
    std::vector<std::string> codes;  // start, end, error
    bool result;
    std::vector<std::string> steps;
    bool errorLine;
  };
  // The start code is reported before the call, then the end code on return or the error code on a
  // throw, never both: the failing step gives 10102 and 10104. An absent step reports its start,
  // then returns false without an error code or a log line. Empty codes are not reported.
  const Case cases[] = {
      {"plain guarded call that returns", Func::Returns, {"", "", ""}, true, {}, false},
      {"plain guarded call that fails", Func::Fails, {"", "", ""}, false, {}, true},
      {"step that returns", Func::Returns, {"10102", "10103", "10104"}, true, {"10102", "10103"}, false},
      {"step that fails", Func::Fails, {"10102", "10103", "10104"}, false, {"10102", "10104"}, true},
      {"absent step", Func::Absent, {"10102", "10103", "10104"}, false, {"10102"}, false},
      {"only an end code", Func::Returns, {"", "20101", ""}, true, {"20101"}, false},
  };
  for (const Case& c : cases) {
    boot_.reports.clear();
    captured_.Clear();
    int calls = 0;
    Callable func;
    if (c.func == Func::Returns) func = MakeCallback("Boot", "Step", [&calls] { ++calls; });
    // The comma expression counts the call before throwing, so failing calls show up in the
    // counter as well.
    if (c.func == Func::Fails) func = MakeCallback("Boot", "Step", [&calls] { ++calls, throw std::runtime_error("x"); });
    EXPECT_EQ(FunctionUtil::DoFunc(func, c.codes[0], c.codes[1], c.codes[2]), c.result) << c.name;
    // Exactly one call also rules out a retry after a failure.
    EXPECT_EQ(calls, c.func == Func::Absent ? 0 : 1) << c.name;
    EXPECT_EQ(boot_.Steps(), c.steps) << c.name;
    for (const auto& report : boot_.reports) {
      EXPECT_EQ(report.type, "loseCode") << c.name;
      EXPECT_FALSE(report.json.has_value()) << c.name;
    }
    EXPECT_EQ(ErrorLines().size(), c.errorLine ? 1u : 0u) << c.name;
  }
}

TEST_F(GuardedCalls, TheErrorLineNamesMessageOwnerAndMethod) {
  // The declared name is what the log line shows as the owner, as in "boom_Worker:Run".
  platform::DeclareClass<Worker>("Worker");
  Worker worker;
  EXPECT_FALSE(FunctionUtil::DoFunc(Callable::Method(&worker, &Worker::Run, "Run"), "", "", ""));
  EXPECT_FALSE(FunctionUtil::DoFunc(MakeCallback("Boot", "Check", [] { throw std::runtime_error("plain"); }), "", "", ""));
  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 2u);
  // The failure's stack follows the line break, then the logger adds the client stack.
  EXPECT_EQ(errors[0].rfind("[Error](09:05:03:7)-boom_Worker:Run\n  at ", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("Worker::Run"), std::string::npos) << errors[0];
  // For a function made by MakeCallback the owner part is empty, although "Boot" was given: the
  // text runs "plain_:Check".
  EXPECT_EQ(errors[1].rfind("[Error](09:05:03:7)-plain_:Check\n", 0), 0u) << errors[1];
}

TEST_F(GuardedCalls, ArgumentsArePassedInOrder) {
  std::string seen;
  auto record = MakeCallback("Boot", "Args", [&seen](int a, std::string b, bool c, double d) {
    seen = std::to_string(a) + b + (c ? "T" : "F") + std::to_string(static_cast<int>(d));
  });
  // The last three texts are the start, end and error codes, and everything between the callable
  // and them is passed on. Empty codes leave no steps behind, which the last check relies on.
  EXPECT_TRUE(FunctionUtil::DoFunc(record, 1, std::string("two"), true, 4.0, "", "", ""));
  EXPECT_EQ(seen, "1twoT4");
  auto one = MakeCallback("Boot", "One", [&seen](std::string s) { seen = s; });
  // All four are literals, so position alone tells the argument from the codes. Code "c" is not
  // reported because nothing fails.
  EXPECT_TRUE(FunctionUtil::DoFunc(one, "only", "a", "b", "c"));  // a C text is passed as a text
  EXPECT_EQ(seen, "only");
  EXPECT_EQ(boot_.Steps(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(GuardedCalls, AFailingLossReporterIsNotCaught) {
  BootServices::SetSendLose([](const std::string&, const std::optional<platform::Json>&, const std::string&) {
    throw std::runtime_error("reporter down");
  });
  // The callable itself does nothing, so the exception can only come from reporting start code
  // "1". The guard covers the callable, not the reporter.
  EXPECT_THROW(FunctionUtil::DoFunc(MakeCallback("Boot", "Step", [] {}), "1", "", ""), std::runtime_error);
}

TEST_F(GuardedCalls, SecurityRunFuncLogsTheCallbacksFailure) {
  int got = 0;
  // Empty callbacks are skipped without a log line, with or without a parameter.
  FunctionUtil::SecurityRunFunc({});
  FunctionUtil::SecurityRunFunc<int>({}, 3);
  FunctionUtil::SecurityRunFunc<int>([&got](int v) { got = v; }, 3);
  EXPECT_EQ(got, 3);
  EXPECT_TRUE(captured_.Lines().empty());

  // Both forms swallow the exception, whether from the platform or the standard library; if either
  // let it through, the test would end here.
  FunctionUtil::SecurityRunFunc([] { throw platform::FormatException("bad load"); });
  FunctionUtil::SecurityRunFunc<std::string>([](std::string) { throw std::runtime_error("bad param"); }, "p");
  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 2u);
  // A platform exception brings its own stack, hence the "at" line; for the standard one only the
  // line break after the message is checked.
  EXPECT_EQ(errors[0].rfind("[Error](09:05:03:7)-LoadCallBack Exception:bad load\n  at ", 0), 0u) << errors[0];
  EXPECT_EQ(errors[1].rfind("[Error](09:05:03:7)-LoadCallBack Exception:bad param\n", 0), 0u) << errors[1];
}

}  // namespace
}  // namespace kova
