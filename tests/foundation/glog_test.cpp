/*
 * Drives the static GLog logger through its four sinks (engine console, log file, crash report
 * agent and game console hook) and checks which lines each one takes and how they read. The tests
 * log through GLog and then look at the lines that the fixture's hook captured, at
 * Console::Recent, at the crash agent's reports or at the file on disk. UsePlatform picks the
 * build kind, and with it the masks of the sinks, and begins a new run of the logger, so loops
 * call it again for each case. The fixture's fixed clock appears as 09:05:03:7 in the expected
 * lines and as 09_05_03.txt in the file path.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "fixtures.h"
#include "foundation/c_log_witer.h"
#include "foundation/glog.h"
#include "platform/core.h"

namespace kova {
namespace {

using platform::Console;
using platform::CrashAgent;
using platform::LogType;
using platform::PlatformKind;
using testing::FreshLogger;

// Binary mode keeps the line ends as they were written. A file that cannot be opened gives an
// empty string, so a missing log shows up as a difference in content.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The mask of a sink as HasLogLevel reveals it: nullopt without an entry.
std::optional<std::int32_t> MaskOf(LogShowType sink) {
  // An entry accepts the level None whatever its mask is, while a sink without an entry rejects
  // it, so this one query tells the two apart.
  if (!GLog::HasLogLevel(sink, LogLevel::None)) return std::nullopt;
  // Bit 20 lies above the bits probed below, so a mask made of single levels fails here. Without
  // this early return a sink set to All would accept each probe and read as 4094.
  if (GLog::HasLogLevel(sink, static_cast<LogLevel>(1 << 20))) return 1;  // only All takes unknown bits
  std::int32_t mask = 0;
  // Each probe asks for a single bit, so the accepted ones add up to the mask: for 88 they are 8,
  // 16 and 64.
  for (std::int32_t bit = 2; bit <= 2048; bit <<= 1) {
    if (GLog::HasLogLevel(sink, static_cast<LogLevel>(bit))) mask |= bit;
  }
  return mask;
}

// A value whose text form counts how often it is asked for.
struct CountingObject {
  int* textCount;
};

// The box keeps the raw pointer and does not own the counter, so the counter has to outlive each
// Value made here.
platform::Value Counting(int* count) {
  struct Box final : platform::ObjectBox {
    explicit Box(int* c) : object{c} {}
    void* Get() const noexcept override { return const_cast<CountingObject*>(&object); }
    const platform::ClassInfo& Class() const noexcept override { return platform::ClassOf<CountingObject>(); }
    const void* Identity() const noexcept override { return &object; }
    std::string ToString() const override {
      ++*object.textCount;
      return "counted";
    }
    CountingObject object;
  };
  return platform::Value(std::shared_ptr<platform::ObjectBox>(std::make_shared<Box>(count)));
}

// A nullopt in the table means that InitLog must leave the sink without an entry, which is not the
// same as an entry with an empty mask. The two editor rows differ only in the debug flag and
// expect equal masks. The release device row has no game console entry and a file mask of 94 in
// place of 1.
TEST_F(FreshLogger, InitLogPresetsFollowTheBuildKind) {
  using Masks = std::array<std::optional<std::int32_t>, 4>;
  struct Case {
    const char* name;
    PlatformKind platform;
    bool debug;
    Masks masks;  // Editor, WriteFile, SendCrashReport, GameConsole
  };
  const Case cases[] = {
      {"editor", PlatformKind::Editor, true, {1, std::nullopt, std::nullopt, std::nullopt}},
      {"editor, release", PlatformKind::Editor, false, {1, std::nullopt, std::nullopt, std::nullopt}},
      {"device, debug", PlatformKind::Android, true, {std::nullopt, 1, 88, 1}},
      {"device, release", PlatformKind::IOS, false, {std::nullopt, 94, 88, std::nullopt}},
  };
  for (const auto& c : cases) {
    UsePlatform(c.platform, {[debug = c.debug] { return debug; }, {}, {}});
    GLog::SetLogLevel(LogShowType::Editor, LogLevel::Lua);  // replaced by the next InitLog
    GLog::InitLog();
    const Masks masks{MaskOf(LogShowType::Editor), MaskOf(LogShowType::WriteFile),
                      MaskOf(LogShowType::SendCrashReport), MaskOf(LogShowType::GameConsole)};
    EXPECT_EQ(masks, c.masks) << c.name;
    EXPECT_EQ(GLog::IsEditor(), c.platform == PlatformKind::Editor) << c.name;
  }
}

TEST_F(FreshLogger, InitLogSubscribesToTheEngineLogOnce) {
  GLog::InitLog();
  GLog::InitLog();
  GLog::InitLog();
  // With a second subscription one engine error would be logged twice, which the single captured
  // line below rules out as well.
  EXPECT_EQ(Console::SubscriberCount(), 1u);
  Console::Error("engine failure");
  EXPECT_EQ(captured_.Lines().size(), 1u);
}

// The rows fit one rule: without an entry even None is rejected, a mask of All takes whatever is
// asked, and otherwise the mask must hold each bit of the level. 94 is 64+16+8+4+2, so it takes
// Info and Warning together but neither Lua (32) nor All (1). None asks for no bit and passes.
TEST_F(FreshLogger, HasLogLevelFollowsTheMaskRule) {
  struct Case {
    std::optional<LogLevel> mask;  // nullopt: the sink has no entry
    LogLevel level;
    bool has;
  };
  const Case cases[] = {
      {std::nullopt, LogLevel::Info, false},
      {std::nullopt, LogLevel::None, false},
      {LogLevel::All, LogLevel::Info, true},
      {LogLevel::All, LogLevel::UserDev4 | LogLevel::Lua, true},
      {LogLevel::All, static_cast<LogLevel>(8192), true},
      {static_cast<LogLevel>(94), LogLevel::Info | LogLevel::Warning, true},
      {static_cast<LogLevel>(94), LogLevel::All, false},
      {static_cast<LogLevel>(94), LogLevel::Lua, false},
      {static_cast<LogLevel>(94), LogLevel::None, true},
      {LogLevel::None, LogLevel::None, true},
      {LogLevel::None, LogLevel::Info, false},
  };
  for (const auto& c : cases) {
    // Starting over also removes the GameConsole entry that an earlier row may have set; the rows
    // with nullopt depend on that.
    UsePlatform(PlatformKind::Editor);  // only Editor has an entry
    if (c.mask) GLog::SetLogLevel(LogShowType::GameConsole, *c.mask);
    EXPECT_EQ(GLog::HasLogLevel(LogShowType::GameConsole, c.level), c.has)
        << "mask " << (c.mask ? static_cast<int>(*c.mask) : -1) << " level " << static_cast<int>(c.level);
  }
}

TEST_F(FreshLogger, AddLogLevelNeedsAnEntry) {
  UsePlatform(PlatformKind::Editor);
  // Adding to a sink without an entry throws and must not create the entry on the way, as the next
  // check shows.
  EXPECT_THROW(GLog::AddLogLevel(LogShowType::WriteFile, LogLevel::Info), platform::KeyNotFoundException);
  EXPECT_EQ(MaskOf(LogShowType::WriteFile), std::nullopt);
  GLog::SetLogLevel(LogShowType::WriteFile, LogLevel::Info);
  GLog::AddLogLevel(LogShowType::WriteFile, LogLevel::Lua);
  // Adding keeps the bits already there: 2 from the first call and 32 from the second give 34.
  EXPECT_EQ(MaskOf(LogShowType::WriteFile), 2 | 32);
  GLog::SetLogGameConsole();
  // Unlike AddLogLevel, this call makes the missing entry itself.
  EXPECT_EQ(MaskOf(LogShowType::GameConsole), 1);
}

// The milliseconds are not padded, so 7 stays "7" while hours, minutes and seconds have two
// digits. Combined levels are joined with a comma, a value without a name is printed as its
// number, and an absent Value gives an empty message.
TEST_F(FreshLogger, LineFormatNamesLevelTimeAndMessage) {
  struct Case {
    std::function<void()> log;
    std::string line;
    LogLevel level;
  };
  const platform::Value number(12.5);
  const Case cases[] = {
      {[] { GLog::Info("text", true); }, "[Info](09:05:03:7)-text", LogLevel::Info},
      {[] { GLog::Warning("w"); }, "[Warning](09:05:03:7)-w", LogLevel::Warning},
      {[&number] { GLog::Error(number); }, "[Error](09:05:03:7)-12.5", LogLevel::Error},
      {[] { GLog::LuaDefine(LogLevel::Warning | LogLevel::Error, "both"); }, "[Warning, Error](09:05:03:7)-both",
       LogLevel::Warning | LogLevel::Error},
      {[] { GLog::LuaDefine(LogLevel::None, "none"); }, "[None](09:05:03:7)-none", LogLevel::None},
      {[] { GLog::LuaDefine(static_cast<LogLevel>(4096), "odd"); }, "[4096](09:05:03:7)-odd",
       static_cast<LogLevel>(4096)},
      {[] { GLog::LuaPrint(platform::Value()); }, "[Lua](09:05:03:7)-", LogLevel::Lua},
  };
  for (const auto& c : cases) {
    UsePlatform(PlatformKind::Android);
    c.log();
    ASSERT_EQ(captured_.Lines().size(), 1u) << c.line;
    EXPECT_EQ(captured_.Lines()[0], c.line);
    EXPECT_EQ(captured_.Levels()[0], c.level) << c.line;
    captured_.Clear();
  }
  SetLocalTime(platform::LocalDateTime{2024, 1, 1, 23, 59, 9, 999});
  GLog::Info("late");
  EXPECT_EQ(captured_.Lines().back(), "[Info](23:59:09:999)-late");
}

TEST_F(FreshLogger, NoLineIsBuiltWhenEverySinkRejects) {
  // A release build on iOS leaves the file sink with 94 and the crash report sink with 88, and
  // neither mask holds the 32 of Lua.
  UsePlatform(PlatformKind::IOS, {[] { return false; }, {}, {}});
  int texts = 0;
  const platform::Value message = Counting(&texts);
  GLog::LuaPrint(message, true);  // Lua passes no release mask
  EXPECT_EQ(texts, 0);
  // The writer is made on demand, so a line that each sink rejects must not bring it into being.
  EXPECT_EQ(GLog::LogWriter(), nullptr);
  GLog::Error(message);  // file and crash report: one line built
  // Two sinks take this line, yet the message is turned into text once and the result is shared.
  EXPECT_EQ(texts, 1);
}

TEST_F(FreshLogger, ClientStackTextStartsAtTheLoggingOperation) {
  GLog::Warning("with stack", true);
  ASSERT_EQ(captured_.Lines().size(), 1u);
  const std::string line = captured_.Lines()[0];
  // The logger's own inner frames are cut off, so the first frame in the text is the public
  // operation that was called.
  const std::string head = "[Warning](09:05:03:7)-with stack\n\n kova::GLog.Warning()    (at ";
  EXPECT_EQ(line.rfind(head, 0), 0u) << line;
  EXPECT_NE(line.find("glog.cpp : "), std::string::npos) << line;
  // gtest builds the name of the test into the class it generates, so finding it here shows that
  // the caller's frame is part of the text.
  EXPECT_NE(line.find("ClientStackTextStartsAtTheLoggingOperation"), std::string::npos) << line;
  EXPECT_EQ(line.back(), '\n');
}

// Lines of level Lua take their stack from the Lua traceback hook, whether they come from LuaPrint
// or LuaDefine. LuaError takes the client stack instead, even though a hook is set. With the flag
// off, no stack is added.
TEST_F(FreshLogger, StackTextKindFollowsTheLevel) {
  GLog::SetgetLuaTraceback([] { return std::string("stack traceback:\n\tmain.lua:3"); });
  GLog::LuaPrint("p", true);
  GLog::LuaDefine(LogLevel::Lua, "d", true);
  GLog::LuaError("e", true);
  GLog::LuaPrint("q", false);
  const auto lines = captured_.Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "[Lua](09:05:03:7)-p\n\nstack traceback:\n\tmain.lua:3");
  EXPECT_EQ(lines[1], "[Lua](09:05:03:7)-d\n\nstack traceback:\n\tmain.lua:3");
  EXPECT_EQ(lines[2].rfind("[LuaError](09:05:03:7)-e\n\n kova::GLog.LuaError()", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3], "[Lua](09:05:03:7)-q");

  GLog::SetgetLuaTraceback(nullptr);
  GLog::LuaPrint("no hook", true);
  GLog::SetgetLuaTraceback([]() -> std::string { throw platform::InvalidOperationException("state closed"); });
  GLog::LuaPrint("failing hook", true);
  // Without a hook the line ends after the message, with no blank lines left over.
  EXPECT_EQ(captured_.Lines()[4], "[Lua](09:05:03:7)-no hook");
  // A hook that throws does not cost the line: the exception's text is attached directly behind
  // the message, and the caller sees no exception.
  EXPECT_EQ(captured_.Lines()[5], "[Lua](09:05:03:7)-failing hookstack error: \nstate closed");
}

// Kept out of line so that the function has a frame of its own; if it were inlined, its name could
// be absent from the stack that the next test searches.
[[gnu::noinline]] void ThrowFromDeepInside() { throw platform::FormatException("deep"); }

TEST_F(FreshLogger, ExceptWritesTheInnermostStackAndTheClientStack) {
  std::exception_ptr inner;
  try {
    // The inner exception is really thrown and caught, so that its stack leads back to the
    // function above.
    ThrowFromDeepInside();
  } catch (...) {
    inner = std::current_exception();
  }
  const platform::IOException outer("outer failed", inner);
  GLog::Except(outer, "not written");
  ASSERT_EQ(captured_.Lines().size(), 1u);
  const std::string line = captured_.Lines()[0];
  EXPECT_EQ(line.rfind("[Except](09:05:03:7)-outer failed  at ", 0), 0u) << line;
  EXPECT_NE(line.find("ThrowFromDeepInside"), std::string::npos) << line;
  EXPECT_NE(line.find("\n\n kova::GLog.Except()"), std::string::npos) << line;
  // The text passed beside the exception is left out; the message in the line is the exception's
  // own.
  EXPECT_EQ(line.find("not written"), std::string::npos);

  // A standard exception contributes only its message, so the client stack follows at once,
  // without the " at " part seen above.
  GLog::Except(std::runtime_error("plain"));
  EXPECT_EQ(captured_.Lines()[1].rfind("[Except](09:05:03:7)-plain\n\n kova::GLog.Except()", 0), 0u);
}

// The level is matched as a whole value and not bit by bit: Warning and Error combined match
// neither of them and are printed as a plain Log.
TEST_F(FreshLogger, EngineConsoleSinkPrintsByLevelInsideTheEditor) {
  struct Case {
    LogLevel level;
    LogType type;
  };
  const Case cases[] = {
      {LogLevel::Info, LogType::Log},          {LogLevel::Warning, LogType::Warning},
      {LogLevel::Error, LogType::Error},       {LogLevel::Except, LogType::Error},
      {LogLevel::LuaError, LogType::Error},    {LogLevel::Lua, LogType::Log},
      {LogLevel::Warning | LogLevel::Error, LogType::Log},
  };
  for (const auto& c : cases) {
    UsePlatform(PlatformKind::Editor);
    GLog::LuaDefine(c.level, "m");
    const auto printed = Console::Recent();
    // An error printed to the console is not logged again through the engine's log callback.
    ASSERT_EQ(printed.size(), 1u) << LogLevelName(c.level);
    EXPECT_EQ(printed[0].type, c.type) << LogLevelName(c.level);
    EXPECT_EQ(printed[0].text, "[" + LogLevelName(c.level) + "](09:05:03:7)-m\n");
  }
  UsePlatform(PlatformKind::Android);
  // A mask of All is not enough for this sink: outside the editor it prints nothing, so the build
  // kind is checked as well as the mask.
  GLog::SetLogLevel(LogShowType::Editor, LogLevel::All);
  GLog::Info("not in the editor");
  EXPECT_TRUE(Console::Recent().empty());
}

// The subscription to the engine's log feeds errors and exceptions back into GLog at level Error,
// with the stack text on the line after the message. Warnings, plain logs and asserts are dropped,
// so five calls leave two lines.
TEST_F(FreshLogger, EngineErrorsAndExceptionsAreLoggedAgain) {
  Console::Print(LogType::Error, "engine error", "at engine.cpp:10");
  Console::LogException(platform::InvalidOperationException("from a component"));
  Console::Warning("ignored");
  Console::Log("ignored");
  Console::Print(LogType::Assert, "ignored");
  const auto lines = captured_.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "[Error](09:05:03:7)-engine error\nat engine.cpp:10");
  EXPECT_EQ(lines[1].rfind("[Error](09:05:03:7)-InvalidOperationException: from a component\n  at ", 0), 0u);
}

TEST_F(FreshLogger, CrashReportSinkSendsImportantLinesUnderTheReportType) {
  // The reports below carry this type as their name, so it is set before the lines are logged.
  GLog::SetCrashReportType();
  // The crash report mask is 88, that is 64+16+8, and lacks the 2 of Info.
  GLog::Info("info stays");
  GLog::Error("bad");
  GLog::LuaError("script bad");
  const auto reports = CrashAgent::Reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].name, "【内服】 资源版本号@0");
  EXPECT_EQ(reports[0].message, "[Error](09:05:03:7)-bad");
  EXPECT_EQ(reports[0].stack, "");
  EXPECT_FALSE(reports[0].uncaught);
  EXPECT_EQ(reports[1].message, "[LuaError](09:05:03:7)-script bad");
}

TEST_F(FreshLogger, CrashReportTypeComesFromTheConfiguration) {
  EXPECT_EQ(GLog::GetCrashReportType(), "");
  GLog::SetCrashReportType();
  EXPECT_EQ(GLog::GetCrashReportType(), "【内服】 资源版本号@0");
  // The type is a stored text, so it is set again after the source changes. The string comes
  // first, the flag selects the bracketed word, and the number closes the text.
  GLog::SetConfigSource({[] { return false; }, [] { return std::string("kvAgent"); }, [] { return 120; }});
  GLog::SetCrashReportType();
  EXPECT_EQ(GLog::GetCrashReportType(), "kvAgent【外服】 资源版本号@120");
}

TEST_F(FreshLogger, GameConsoleHookGetsEveryLineItTakesWithItsLevel) {
  GLog::SetattackDebugConsoleLog(nullptr);
  GLog::Info("nowhere");  // an empty hook does nothing
  GLog::SetattackDebugConsoleLog([this](const std::string& line, LogLevel level) { captured_.Add(line, level); });
  GLog::LuaDefine(LogLevel::UserDev2, "dev");
  // The single entry shows that a line logged while no hook was set is not kept and delivered
  // later.
  EXPECT_EQ(captured_.Lines(), std::vector<std::string>{"[UserDev2](09:05:03:7)-dev"});
  EXPECT_TRUE(static_cast<bool>(GLog::attackDebugConsoleLog()));
}

TEST_F(FreshLogger, FailingHookIsReportedOnceAndNeverReachesTheCaller) {
  GLog::SetattackDebugConsoleLog([](const std::string&, LogLevel) { throw platform::InvalidOperationException("hook"); });
  EXPECT_NO_THROW(GLog::Info("one"));
  EXPECT_NO_THROW(GLog::Info("two"));
  const auto printed = Console::Recent();
  // Both calls run into the throwing hook, but only the first failure is printed, so a broken hook
  // cannot flood the console.
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0].type, LogType::Error);
  EXPECT_NE(printed[0].text.find("InvalidOperationException: hook"), std::string::npos);
}

class LogFile : public FreshLogger {
 protected:
  void SetUp() override {
    FreshLogger::SetUp();
    // The file can therefore be read back right after a log call, without a ReleaseLog in between.
    UsePlatform(PlatformKind::IOS);  // writes on the logging thread
  }
  // The folder comes from the date and the file name from the time down to the second, both taken
  // from the fixture's clock.
  std::filesystem::path RunFile() const { return LogRoot() / "2024_03_09" / "09_05_03.txt"; }
};

TEST_F(LogFile, FirstFileLineMakesThisRunsFile) {
  EXPECT_EQ(GLog::LogWriter(), nullptr);
  GLog::Info("first");
  GLog::Warning("second");
  ASSERT_NE(GLog::LogWriter(), nullptr);
  EXPECT_EQ(GLog::LogWriter()->LogFilePath(), RunFile());
  // Each entry is closed by an empty line, which the tests below also use to tell entries apart.
  EXPECT_EQ(ReadFile(RunFile()), "[Info](09:05:03:7)-first\n\n[Warning](09:05:03:7)-second\n\n");
  // ReadLog gives the bytes as two hex digits each, joined by dashes, so the first four bytes take
  // 4*2+3 = 11 characters.
  EXPECT_EQ(GLog::LogWriter()->ReadLog().substr(0, 11), "5B-49-6E-66");
}

TEST_F(LogFile, TwoRunsInOneSecondAppendToOneFile) {
  GLog::Info("run one");
  // Stands for a restart within the same second. The file name has no finer part than seconds, so
  // the second run meets the first run's file and must append to it, not truncate it.
  UsePlatform(PlatformKind::IOS);
  GLog::Info("run two");
  EXPECT_EQ(ReadFile(RunFile()), "[Info](09:05:03:7)-run one\n\n[Info](09:05:03:7)-run two\n\n");
}

TEST_F(LogFile, AfterReleaseLinesAreDroppedAndNoWriterIsMade) {
  GLog::ReleaseLog();  // no writer yet: nothing
  GLog::Info("kept");
  CLogWiter* writer = GLog::LogWriter();
  GLog::ReleaseLog();
  GLog::Info("dropped");
  GLog::ReleaseLog();
  // Release closes the writer but keeps the object. Since it still exists, later lines find a
  // closed writer and are dropped, and no second writer is made that would reopen the file.
  EXPECT_EQ(GLog::LogWriter(), writer);
  EXPECT_FALSE(writer->IsOpen());
  EXPECT_EQ(ReadFile(RunFile()), "[Info](09:05:03:7)-kept\n\n");
}

TEST_F(LogFile, AndroidHandsWritesToThePoolAndReleaseWritesWhatWaits) {
  UsePlatform(PlatformKind::Android);
  for (int i = 0; i < 200; ++i) GLog::Info(std::to_string(i));
  // On Android lines may still be waiting in the pool at this point. Release has to write them, in
  // order, before the file is closed; without it the comparison below would race with the pool.
  GLog::ReleaseLog();
  std::string expected;
  for (int i = 0; i < 200; ++i) expected += "[Info](09:05:03:7)-" + std::to_string(i) + "\n\n";
  EXPECT_EQ(ReadFile(RunFile()), expected);
}

TEST_F(LogFile, ThreadsLoggingAtOnceShareOneWriterAndWholeLines) {
  constexpr int kThreads = 8, kLines = 100;
  std::vector<std::thread> threads;
  std::atomic<bool> go{false};
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &go] {
      // The threads spin until all of them have been started, so that they compete for the very
      // first line, the one that creates the writer.
      while (!go.load()) {
      }
      for (int i = 0; i < kLines; ++i) GLog::Info(fmt::format("t{}-{}", t, i));
    });
  }
  go = true;
  for (auto& thread : threads) thread.join();
  const std::string text = ReadFile(RunFile());
  // Holds the next number expected from each thread. The order between threads is left open; only
  // the order within one thread is checked.
  std::vector<int> next(kThreads, 0);
  std::size_t at = 0, entries = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\n\n", at);
    ASSERT_NE(end, std::string::npos);
    const std::string entry = text.substr(at, end - at);
    int t = -1, i = -1;
    // An entry torn apart or mixed with another thread's text would not match this pattern.
    ASSERT_EQ(std::sscanf(entry.c_str(), "[Info](09:05:03:7)-t%d-%d", &t, &i), 2) << entry;
    EXPECT_EQ(i, next[t]++) << "lines of one thread stay in order";
    at = end + 2;
    ++entries;
  }
  // 8 threads with 100 lines each must leave 800 entries, so a lost line is noticed too.
  EXPECT_EQ(entries, static_cast<std::size_t>(kThreads * kLines));
}

TEST_F(LogFile, OpenFailureIsPrintedOnceAndLinesAreDropped) {
  // The temporary stream creates a regular file and closes it at the end of the statement, so the
  // logger cannot make a folder of that name.
  std::ofstream(data_.Path() / "logs") << "a file where the log folder belongs";
  GLog::Info("lost");
  GLog::Info("lost too");
  // The writer is kept even though it could not open its file, so the second line finds it closed
  // and is dropped without another message.
  ASSERT_NE(GLog::LogWriter(), nullptr);
  EXPECT_FALSE(GLog::LogWriter()->IsOpen());
  const auto printed = Console::Recent();
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0].type, LogType::Error);
}

TEST_F(LogFile, WithoutAWritableFolderNoFileIsMade) {
  platform::Application::SetWritableDataFolder("");
  GLog::Info("lost");
  ASSERT_NE(GLog::LogWriter(), nullptr);
  EXPECT_FALSE(GLog::LogWriter()->IsOpen());
  const auto printed = Console::Recent();
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_NE(printed[0].text.find("No writable data folder"), std::string::npos) << printed[0].text;
  EXPECT_NO_THROW(GLog::ClearLogFile(10));
}

TEST_F(LogFile, FailedWritesAreReportedOnceAndNeverThrow) {
  std::filesystem::create_directories(RunFile().parent_path());
  // On Linux /dev/full can be opened but fails each write with "no space left". The link therefore
  // lets the log file open normally and makes only the writing fail.
  std::filesystem::create_symlink("/dev/full", RunFile());
  EXPECT_NO_THROW(GLog::Info("no space"));
  EXPECT_NO_THROW(GLog::Info("still no space"));
  const auto printed = Console::Recent();
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_NE(printed[0].text.find("Writing the log file"), std::string::npos) << printed[0].text;
}

}  // namespace
}  // namespace kova
