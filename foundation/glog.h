// GLog: the process-wide logger. A call formats one line for the sinks whose level mask takes
// it: engine console (editor only), this run's log file, crash-report agent, in-game console.
// Any thread may log and logging never fails towards its caller; a line no sink takes builds
// nothing. Masks and hooks change on the main thread; other threads see whole tables.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/log_level.h"
#include "platform/core/value.h"

namespace kova {

class CLogWiter;

// The message of a log call: a text, or any value, turned into its text form only when a sink
// takes the line. It refers to its argument, which outlives the call.
class LogMessage {
 public:
  LogMessage() = default;
  LogMessage(const char* text) : text_(text ? text : "") {}
  LogMessage(std::string_view text) : text_(text) {}
  LogMessage(const std::string& text) : text_(text) {}
  LogMessage(const platform::Value& value) : value_(&value) {}

  std::string Text() const { return value_ ? value_->ToText() : std::string(text_); }

 private:
  std::string_view text_;
  const platform::Value* value_ = nullptr;
};

// What the logger reads of the configuration store, which is built on the logger and so
// fills this in once it stands. Unset parts read as: debug true, empty agent name, version 0.
struct GLogConfig {
  std::function<bool()> IsDebug;
  std::function<std::string()> AgentName;
  std::function<std::int32_t()> ResVersion;
};

class GLog {
 public:
  using GlogLuaTrackbackDelegate = std::function<std::string()>;
  using DebugConsoleLog = std::function<void(const std::string& line, LogLevel level)>;

  // `writeStack` appends the stack text: the client stack, or the script traceback for Lua.
  static void Info(LogMessage message, bool writeStack = false);  // never with a stack
  static void Warning(LogMessage message, bool writeStack = false);
  static void Error(LogMessage message, bool writeStack = false);
  // The exception's message, the stack of its innermost inner exception and the client stack;
  // `message` is accepted and not written.
  static void Except(const std::exception& ex, LogMessage message = {});
  static void LuaPrint(LogMessage message, bool writeStack = false);
  static void LuaError(LogMessage message, bool writeStack = false);  // the client stack, not the script's
  static void LuaDefine(LogLevel logLv, LogMessage message, bool writeStack = false);

  // A sink outside LogShowType raises ArgumentOutOfRangeException in both, changing nothing.
  static void SetLogLevel(LogShowType logShowType, LogLevel logLv);
  // KeyNotFoundException, changing nothing, when the sink has no mask.
  static void AddLogLevel(LogShowType logShowType, LogLevel logLv);
  // False without a mask (an unknown sink has none); true when the mask is exactly All or holds every bit of `logLv`.
  static bool HasLogLevel(LogShowType logShowType, LogLevel logLv);
  static void SetLogGameConsole();
  // Replaces every mask by the build kind's preset, subscribes once to the engine's log
  // callback and keeps 10 files of today's logs (when a file writer exists).
  static void InitLog();
  static bool IsEditor();
  static void SetCrashReportType();
  static std::string GetCrashReportType();
  static void ReleaseLog();
  static void ClearLogFile(std::int32_t keepNum);

  // The script traceback appended to Lua lines; called on the logging thread. A line either
  // hook logs while it runs does not reach that hook again.
  static GlogLuaTrackbackDelegate getLuaTraceback();
  static void SetgetLuaTraceback(GlogLuaTrackbackDelegate hook);
  // The in-game console sink; called with each line it takes, on the logging thread.
  static DebugConsoleLog attackDebugConsoleLog();
  static void SetattackDebugConsoleLog(DebugConsoleLog hook);

  static void SetConfigSource(GLogConfig config);
  // The file writer, made by the first line the file sink takes (null before).
  static CLogWiter* LogWriter();

  // A fresh logger as at first use: default configuration, no hooks, no writer (its file
  // closed), masks by InitLog. For tests; no other thread may log meanwhile.
  static void Reset();
};

}  // namespace kova
