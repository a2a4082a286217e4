// The engine console and the engine's log callback. Printing is allowed from any thread: the
// line goes to the console output (the host prints it on standard output), then synchronously,
// on the printing thread, to every handler subscribed to the log callback. A print made by a
// handler while it runs goes to the output only, never back into the handlers.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kova::platform {

// The engine's numbering of log kinds.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
const char* LogTypeName(LogType type);

class Console {
 public:
  using Handler = std::function<void(const std::string& text, const std::string& stack, LogType type)>;
  using Output = std::function<void(LogType type, const std::string& text)>;
  struct Entry {
    LogType type;
    std::string text;
    std::string stack;
  };

  static void Log(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  // An exception as the engine reports one: its kind and message as the text, its stack text.
  static void LogException(const std::exception& e);
  // The exception being handled (call only inside a catch block).
  static void ReportCurrentException();
  static void Print(LogType type, std::string text, std::string stack = {});

  // `key` identifies the handler: subscribing the same key again keeps one subscription
  // (the newer handler replaces the older).
  static void Subscribe(const void* key, Handler handler);
  static void Unsubscribe(const void* key);
  static std::size_t SubscriberCount();

  // Where printed lines go; none by default. The host sets standard output.
  static void SetOutput(Output output);

  // The last lines printed (up to 4,096), for tests and the debug tools.
  static std::vector<Entry> Recent();
  static void ClearRecent();
  // Forgets handlers, output and recent lines (a fresh engine in tests).
  static void Reset();
};

}  // namespace kova::platform
