/*
 * Turns a log call into one text line and hands it to up to four sinks: the editor console, the
 * log file, the crash reporter and the in-game console. A call passes through LogPrivate, which
 * sets the logger up on first use and asks the mask table which sinks take the level; with no
 * taker it ends there, before any text is built. Masks are read without a lock, while hooks,
 * settings and mask changes go through one mutex. Presets are chosen when InitLogOn runs, so a new
 * config source affects them only after another InitLog.
 */
#include "foundation/glog.h"

#include <fmt/format.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "foundation/c_log_witer.h"
#include "foundation/callback.h"
#include "foundation/stack_text.h"
#include "platform/app.h"
#include "platform/console.h"
#include "platform/core/exception.h"
#include "platform/crash.h"

namespace kova {
namespace {

constexpr int kSinks = 4;
constexpr std::int32_t kAll = static_cast<std::int32_t>(LogLevel::All);
constexpr LogLevel kImportant = LogLevel::Info | LogLevel::Warning | LogLevel::Error | LogLevel::Except |
                                LogLevel::LuaError;                               // 94
constexpr LogLevel kCrash = LogLevel::Error | LogLevel::Except | LogLevel::LuaError;  // 88

// The sinks' masks; a sink without an entry takes nothing.
struct Masks {
  // Kept apart from the masks, so a sink with mask 0 still has an entry that AddLogLevel can
  // extend.
  std::uint8_t present = 0;  // one bit per sink
  std::int32_t mask[kSinks] = {};

  void Set(LogShowType sink, LogLevel level) {
    const int i = static_cast<int>(sink);
    present |= static_cast<std::uint8_t>(1u << i);
    mask[i] = static_cast<std::int32_t>(level);
  }
  bool Has(LogShowType sink) const { return (present & (1u << static_cast<int>(sink))) != 0; }
};

// The published masks, a sequence lock: a reader on any thread gets one whole table, never
// parts of two. Writers are serialised by the caller.
class MaskTable {
 public:
  // One bit per sink whose mask takes `level`, read straight into registers: this is all a
  // rejected call costs.
  std::uint32_t Takers(std::int32_t level) const noexcept {
    // The counter is odd while Publish is storing, so the reader spins until it is even, and
    // starts again if it changed during the read.
    for (;;) {
      const std::uint32_t before = seq_.load(std::memory_order_acquire);
      if ((before & 1u) != 0) continue;
      const std::uint32_t present = present_.load(std::memory_order_relaxed);
      std::uint32_t takers = 0;
      for (int i = 0; i < kSinks; ++i) {
        const std::int32_t m = mask_[i].load(std::memory_order_relaxed);
        // Every bit of a combined level must be in the mask: level 94 against mask 88 gives 88,
        // not 94, so the sink does not take it. A mask of All skips this test.
        if (((present >> i) & 1u) != 0 && (m == kAll || (m & level) == level)) takers |= 1u << i;
      }
      // Keeps the mask loads above from moving past the second read of the counter, which would
      // let a mixed table pass as whole.
      std::atomic_thread_fence(std::memory_order_acquire);
      if (seq_.load(std::memory_order_relaxed) == before) return takers;
    }
  }
  void Publish(const Masks& m) noexcept {
    const std::uint32_t s = seq_.load(std::memory_order_relaxed);
    // One publish moves the counter from, say, 0 to 1 and then 2. The release fence after the odd
    // value makes a reader that saw any new mask also see the changed counter. Two writers at once
    // would break the odd and even rule, so callers hold State::lock.
    seq_.store(s + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    present_.store(m.present, std::memory_order_relaxed);
    for (int i = 0; i < kSinks; ++i) mask_[i].store(m.mask[i], std::memory_order_relaxed);
    seq_.store(s + 2, std::memory_order_release);
  }

 private:
  std::atomic<std::uint32_t> seq_{0};
  std::atomic<std::uint32_t> present_{0};
  std::atomic<std::int32_t> mask_[kSinks]{};
};

constexpr std::uint32_t Bit(LogShowType sink) { return 1u << static_cast<int>(sink); }

// Scripts pass sinks as numbers: only the four named ones have a table entry.
bool KnownSink(LogShowType sink) { return static_cast<std::uint32_t>(sink) < static_cast<std::uint32_t>(kSinks); }

// KnownSink compares unsigned, so -1 becomes 4294967295 and is refused like 4. The check must come
// before a sink is used as a shift count or an index.
void RequireKnownSink(LogShowType sink) {
  if (!KnownSink(sink)) {
    throw platform::ArgumentOutOfRangeException(
        fmt::format("{} is not a log sink (LogShowType is 0 to {})", static_cast<int>(sink), kSinks - 1), "logShowType");
  }
}

// Set on a thread while it runs one of the logger's hooks: a line the hook logs itself is not
// handed to that hook again (no traceback for it, no console line), so a hook that logs ends.
thread_local bool tInTracebackHook = false;
thread_local bool tInConsoleHook = false;

// Sets the flag for one hook call and clears it even when the hook throws. The destructor writes
// false, not the former value, so a scope may be made only after the flag was found false.
class HookScope {
 public:
  explicit HookScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~HookScope() { flag_ = false; }
  HookScope(const HookScope&) = delete;
  HookScope& operator=(const HookScope&) = delete;

 private:
  bool& flag_;
};

// The logger's one shared state. `written` is the master copy of the masks, changed under `lock`;
// `masks` is what logging threads read. `ownedWriter` owns the file writer, and `writer` is the
// same pointer for reading without a lock.
struct State {
  std::once_flag initOnce;
  std::atomic<bool> initialised{false};
  MaskTable masks;
  std::atomic<bool> isEditor{false};

  std::mutex lock;  // the writers of everything below but the file writer
  Masks written;    // the table last published
  std::shared_ptr<const GLog::GlogLuaTrackbackDelegate> traceback;
  std::shared_ptr<const GLog::DebugConsoleLog> console;
  std::string crashReportType;
  GLogConfig config;

  std::mutex writerLock;  // makes the one file writer
  std::atomic<CLogWiter*> writer{nullptr};
  std::unique_ptr<CLogWiter> ownedWriter;
  std::atomic<std::uint32_t> reportedFailures{0};  // one bit per sink
};

// Never destroyed: threads may log while the process ends.
State& S() {
  static State* instance = new State;
  return *instance;
}

// Only its address matters: it identifies the logger's subscription at the engine console.
const int kEngineLogKey = 0;

// Set while the logger prints to the engine console on this thread, so that the engine's log
// callback does not bring the logger's own line back.
thread_local bool tPrinting = false;

void PrintToConsole(platform::LogType type, std::string text) {
  // The former value is put back at the end, so a print nested in another does not clear the flag
  // for the outer one.
  const bool outer = tPrinting;
  tPrinting = true;
  try {
    platform::Console::Print(type, std::move(text));
  } catch (...) {
    // The console is the last place to report to.
  }
  tPrinting = outer;
}

void ReportFailureOnce(State& s, LogShowType sink, const std::string& what) {
  // fetch_or returns the bits as they were before, so of several threads failing on the same sink
  // just one finds its bit clear and prints. Reset clears the bits.
  if ((s.reportedFailures.fetch_or(Bit(sink)) & Bit(sink)) != 0) return;
  PrintToConsole(platform::LogType::Error, what);
}

// Keeps the calling function's frame: no tail call may replace it, so the stack text counts
// frames the same way in every build.
inline void KeepFrame() { asm volatile("" ::: "memory"); }

bool ConfigIsDebug(State& s) {
  std::function<bool()> read;
  {
    std::lock_guard guard(s.lock);
    // Copied under the lock but called after it is released: the mutex is not recursive, and the
    // callback may itself use the logger.
    read = s.config.IsDebug;
  }
  // Without a callback the build counts as debug, which is also the case during set-up on first
  // use, when no config has been given yet.
  return read ? read() : true;
}

void OnEngineLog(const std::string& text, const std::string& stack, platform::LogType type);

void RegisterErrorLog() {
  // Dropping the old subscription first leaves a single one however often InitLog runs; two would
  // log each engine error twice.
  platform::Console::Unsubscribe(&kEngineLogKey);
  platform::Console::Subscribe(&kEngineLogKey, &OnEngineLog);
}

void ClearLogFileOn(State& s, std::int32_t keepNum) {
  // Does nothing until a first line for the file sink has made the writer.
  if (CLogWiter* writer = s.writer.load(std::memory_order_acquire)) writer->CleanLogFiles(keepNum);
}

// InitLog without first-use set-up; it must not log.
void InitLogOn(State& s) {
  const bool editor = platform::Application::IsEditor();
  Masks m;
  if (editor) {
    m.Set(LogShowType::Editor, LogLevel::All);
  } else if (ConfigIsDebug(s)) {
    m.Set(LogShowType::WriteFile, LogLevel::All);
    m.Set(LogShowType::SendCrashReport, kCrash);
    m.Set(LogShowType::GameConsole, LogLevel::All);
  } else {
    m.Set(LogShowType::WriteFile, kImportant);
    m.Set(LogShowType::SendCrashReport, kCrash);
  }
  {
    std::lock_guard guard(s.lock);
    s.isEditor = editor;
    s.written = m;
    s.masks.Publish(m);
  }
  RegisterErrorLog();
  ClearLogFileOn(s, 10);
}

[[gnu::noinline, gnu::cold]] void InitOnFirstUse(State& s) noexcept {
  try {
    // Threads that arrive during set-up wait here. If set-up throws, the flag stays unset and the
    // next log call tries again.
    std::call_once(s.initOnce, [&s] {
      InitLogOn(s);
      s.initialised.store(true, std::memory_order_release);
    });
  } catch (...) {
    // Without its presets no sink has a mask: lines go nowhere until InitLog succeeds.
  }
}

State& Ready() noexcept {
  State& s = S();
  // After set-up this costs one atomic load; the acquire pairs with the release store, so the
  // presets are visible too.
  if (!s.initialised.load(std::memory_order_acquire)) [[unlikely]] InitOnFirstUse(s);
  return s;
}

CLogWiter* EnsureWriter(State& s) {
  if (CLogWiter* writer = s.writer.load(std::memory_order_acquire)) return writer;
  std::lock_guard guard(s.writerLock);
  // Checked again under the lock, because another thread may have made the writer between the
  // first load and the lock.
  if (CLogWiter* writer = s.writer.load(std::memory_order_relaxed)) return writer;
  // The writer reports its own failures straight to the console; through GLog they would come back
  // to this same writer.
  s.ownedWriter = std::make_unique<CLogWiter>(
      [](const std::string& message) { PrintToConsole(platform::LogType::Error, message); });
  s.writer.store(s.ownedWriter.get(), std::memory_order_release);
  return s.ownedWriter.get();
}

std::string GetTimeInfo() {
  const platform::LocalDateTime now = platform::WallClock::Now().local;
  // Milliseconds are not padded: 9:05:03 and 7 ms gives "(09:05:03:7)".
  return fmt::format("({:02}:{:02}:{:02}:{})", now.hour, now.minute, now.second, now.millisecond);
}

std::string GetLuaStackInfo() {
  if (tInTracebackHook) return {};
  State& s = S();
  std::shared_ptr<const GLog::GlogLuaTrackbackDelegate> hook;
  {
    std::lock_guard guard(s.lock);
    // The shared pointer keeps the hook alive while it runs, even if another thread replaces it,
    // and calling it unlocked lets the hook use the logger.
    hook = s.traceback;
  }
  if (!hook || !*hook) return {};
  const HookScope scope(tInTracebackHook);
  try {
    std::string text = "\n\n";
    text += (*hook)();
    return text;
  } catch (...) {
    return "stack error: \n" + DescribeFailure(std::current_exception()).message;
  }
}

// The innermost frames of a stack text are this, CreateLogString, DeliverLine and LogPrivate;
// the text starts at the logging operation.
constexpr std::size_t kLoggerFrames = 4;

[[gnu::noinline]] std::string GetStackInfo() {
  try {
    std::string text = "\n\n";
    text += ClientStackText(kLoggerFrames);
    return text;
  } catch (...) {
    return "stack error: \n" + DescribeFailure(std::current_exception()).message;
  }
}

[[gnu::noinline]] std::string CreateLogString(const LogMessage& msg, LogLevel level, bool writeStack) {
  std::string line = "[" + LogLevelName(level) + "]" + GetTimeInfo() + "-" + msg.Text();
  // Only the exact level Lua gets the script traceback; LuaError and combined levels get the
  // native stack.
  if (writeStack) line += level == LogLevel::Lua ? GetLuaStackInfo() : GetStackInfo();
  return line;
}

void EnginePrint(const std::string& line, LogLevel level) {
  // Levels are compared whole, so a combined level passed through LuaDefine prints as a plain Log.
  platform::LogType type = platform::LogType::Log;
  if (level == LogLevel::Warning) type = platform::LogType::Warning;
  if (level == LogLevel::Error || level == LogLevel::Except || level == LogLevel::LuaError) {
    type = platform::LogType::Error;
  }
  PrintToConsole(type, line + "\n");
}

void WriteLog(State& s, const std::string& line) { EnsureWriter(s)->WriteLog(line + "\n"); }

void SendCrashReport(State& s, const std::string& line) {
  std::string name;
  {
    std::lock_guard guard(s.lock);
    // Empty until SetCrashReportType has been called.
    name = s.crashReportType;
  }
  platform::CrashAgent::ReportException(std::move(name), line, {});
}

void GameConsolePrint(State& s, const std::string& line, LogLevel level) {
  if (tInConsoleHook) return;
  std::shared_ptr<const GLog::DebugConsoleLog> hook;
  {
    std::lock_guard guard(s.lock);
    hook = s.console;
  }
  if (!hook || !*hook) return;
  const HookScope scope(tInConsoleHook);
  (*hook)(line, level);
}

// Each sink has its own catch, so a failing file writer does not keep the line from the crash
// reporter or the game console.
template <class F>
void ToSink(State& s, LogShowType sink, F&& deliver) {
  try {
    deliver();
  } catch (...) {
    ReportFailureOnce(s, sink, "A log line could not reach its sink: " + DescribeFailure(std::current_exception()).fullText);
  }
}

// Builds the line once and hands it to each sink in `takers`.
[[gnu::noinline]] void DeliverLine(State& s, const LogMessage& msg, LogLevel level, bool writeStack,
                                   std::uint32_t takers) noexcept {
  try {
    const std::string line = CreateLogString(msg, level, writeStack);
    if (takers & Bit(LogShowType::Editor)) ToSink(s, LogShowType::Editor, [&] { EnginePrint(line, level); });
    if (takers & Bit(LogShowType::WriteFile)) ToSink(s, LogShowType::WriteFile, [&] { WriteLog(s, line); });
    if (takers & Bit(LogShowType::SendCrashReport)) {
      ToSink(s, LogShowType::SendCrashReport, [&] { SendCrashReport(s, line); });
    }
    if (takers & Bit(LogShowType::GameConsole)) {
      ToSink(s, LogShowType::GameConsole, [&] { GameConsolePrint(s, line, level); });
    }
  } catch (...) {
    // Building the line failed (out of memory, say): the line is dropped.
  }
}

[[gnu::noinline]] void LogPrivate(const LogMessage& msg, LogLevel level, bool writeStack) noexcept {
  State& s = Ready();
  std::uint32_t takers = s.masks.Takers(static_cast<std::int32_t>(level));
  if ((takers & Bit(LogShowType::Editor)) != 0 && !s.isEditor.load(std::memory_order_relaxed)) {
    // Outside the editor this sink stays silent even when SetLogLevel has given it a mask.
    takers &= ~Bit(LogShowType::Editor);
  }
  if (takers == 0) return;
  DeliverLine(s, msg, level, writeStack, takers);
  // Code after the call stops DeliverLine from being tail-called, which would remove this frame
  // from the count in kLoggerFrames.
  KeepFrame();
}

void OnEngineLog(const std::string& text, const std::string& stack, platform::LogType type) {
  // Lines the logger is printing on this thread come back through this callback; logging them
  // again would loop.
  if (tPrinting) return;
  if (type != platform::LogType::Error && type != platform::LogType::Exception) return;
  const std::string message = text + "\n" + stack;
  // No stack is asked for, since the engine's own is already part of the message and one taken
  // here would show only the callback.
  LogPrivate(message, LogLevel::Error, false);
}

}  // namespace

// An Info line carries no stack, whatever the caller passes.
[[gnu::noinline]] void GLog::Info(LogMessage message, bool) {
  LogPrivate(message, LogLevel::Info, false);
  KeepFrame();
}

[[gnu::noinline]] void GLog::Warning(LogMessage message, bool writeStack) {
  LogPrivate(message, LogLevel::Warning, writeStack);
  KeepFrame();
}

[[gnu::noinline]] void GLog::Error(LogMessage message, bool writeStack) {
  LogPrivate(message, LogLevel::Error, writeStack);
  KeepFrame();
}

[[gnu::noinline]] void GLog::Except(const std::exception& ex, LogMessage) {
  std::string text;
  try {
    const auto* own = dynamic_cast<const platform::Exception*>(&ex);
    // Assigned before the stack is added, so a failure in the next step leaves the message intact.
    // The line then carries two stacks: the exception's own and that of the logging call.
    text = own ? own->Message() : std::string(ex.what());
    text += InnermostStackText(ex);
  } catch (...) {
    // Symbolising failed: the message alone.
  }
  LogPrivate(text, LogLevel::Except, true);
  KeepFrame();
}

[[gnu::noinline]] void GLog::LuaPrint(LogMessage message, bool writeStack) {
  LogPrivate(message, LogLevel::Lua, writeStack);
  KeepFrame();
}

[[gnu::noinline]] void GLog::LuaError(LogMessage message, bool writeStack) {
  LogPrivate(message, LogLevel::LuaError, writeStack);
  KeepFrame();
}

[[gnu::noinline]] void GLog::LuaDefine(LogLevel logLv, LogMessage message, bool writeStack) {
  LogPrivate(message, logLv, writeStack);
  KeepFrame();
}

void GLog::SetLogLevel(LogShowType logShowType, LogLevel logLv) {
  RequireKnownSink(logShowType);
  State& s = Ready();
  std::lock_guard guard(s.lock);
  // Changes one entry of the master copy and publishes the whole table; the lock gives MaskTable
  // its single writer.
  s.written.Set(logShowType, logLv);
  s.masks.Publish(s.written);
}

void GLog::AddLogLevel(LogShowType logShowType, LogLevel logLv) {
  RequireKnownSink(logShowType);
  State& s = Ready();
  std::lock_guard guard(s.lock);
  // Unlike SetLogLevel this needs an existing entry: after the editor preset, for example, only
  // the Editor sink has one.
  if (!s.written.Has(logShowType)) {
    throw platform::KeyNotFoundException(
        fmt::format("The log sink {} has no level mask to add to", static_cast<int>(logShowType)));
  }
  // Adds bits and removes none: Info and Warning added to the crash preset 88 give 94.
  s.written.Set(logShowType, static_cast<LogLevel>(s.written.mask[static_cast<int>(logShowType)]) | logLv);
  s.masks.Publish(s.written);
}

bool GLog::HasLogLevel(LogShowType logShowType, LogLevel logLv) {
  // An unknown sink answers false here instead of raising, and never reaches the shift in Bit.
  if (!KnownSink(logShowType)) return false;
  return (Ready().masks.Takers(static_cast<std::int32_t>(logLv)) & Bit(logShowType)) != 0;
}

void GLog::SetLogGameConsole() { SetLogLevel(LogShowType::GameConsole, LogLevel::All); }

void GLog::InitLog() { InitLogOn(Ready()); }

bool GLog::IsEditor() { return Ready().isEditor.load(); }

void GLog::SetCrashReportType() {
  State& s = Ready();
  GLogConfig config;
  {
    std::lock_guard guard(s.lock);
    config = s.config;
  }
  // The callbacks run on a copy without the lock, so they may log. Absent ones count as an empty
  // agent, debug and version 0.
  const std::string agent = config.AgentName ? config.AgentName() : std::string();
  const bool debug = config.IsDebug ? config.IsDebug() : true;
  const std::int32_t version = config.ResVersion ? config.ResVersion() : 0;
  // Agent "abc", not debug, version 12 gives "abc【外服】 资源版本号@12". The text is a snapshot: later
  // config changes show only after another call.
  std::string text = agent + (debug ? "【内服】 资源版本号@" : "【外服】 资源版本号@") + std::to_string(version);
  std::lock_guard guard(s.lock);
  s.crashReportType = std::move(text);
}

std::string GLog::GetCrashReportType() {
  State& s = Ready();
  std::lock_guard guard(s.lock);
  return s.crashReportType;
}

void GLog::ReleaseLog() {
  if (CLogWiter* writer = Ready().writer.load(std::memory_order_acquire)) writer->Release();
}

void GLog::ClearLogFile(std::int32_t keepNum) { ClearLogFileOn(Ready(), keepNum); }

GLog::GlogLuaTrackbackDelegate GLog::getLuaTraceback() {
  State& s = Ready();
  std::lock_guard guard(s.lock);
  return s.traceback ? *s.traceback : GlogLuaTrackbackDelegate();
}

void GLog::SetgetLuaTraceback(GlogLuaTrackbackDelegate hook) {
  State& s = Ready();
  // An empty hook is stored as null, which turns the script traceback off.
  auto next = hook ? std::make_shared<const GlogLuaTrackbackDelegate>(std::move(hook)) : nullptr;
  std::lock_guard guard(s.lock);
  s.traceback = std::move(next);
}

GLog::DebugConsoleLog GLog::attackDebugConsoleLog() {
  State& s = Ready();
  std::lock_guard guard(s.lock);
  return s.console ? *s.console : DebugConsoleLog();
}

void GLog::SetattackDebugConsoleLog(DebugConsoleLog hook) {
  State& s = Ready();
  auto next = hook ? std::make_shared<const DebugConsoleLog>(std::move(hook)) : nullptr;
  std::lock_guard guard(s.lock);
  s.console = std::move(next);
}

void GLog::SetConfigSource(GLogConfig config) {
  State& s = Ready();
  std::lock_guard guard(s.lock);
  s.config = std::move(config);
}

CLogWiter* GLog::LogWriter() { return Ready().writer.load(std::memory_order_acquire); }

void GLog::Reset() {
  State& s = Ready();
  {
    std::lock_guard guard(s.writerLock);
    s.writer.store(nullptr, std::memory_order_release);
    s.ownedWriter.reset();
  }
  {
    std::lock_guard guard(s.lock);
    s.traceback = nullptr;
    s.console = nullptr;
    s.crashReportType.clear();
    s.config = {};
  }
  // Lets each sink report a failure once more.
  s.reportedFailures = 0;
  // Runs after the config was cleared, so outside the editor the debug presets apply.
  InitLogOn(s);
}

}  // namespace kova
