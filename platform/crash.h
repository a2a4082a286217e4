// The crash-report agent: it records explicit reports and, once its exception handler is on,
// the failures nobody caught, each with the user id and the extra fields of that moment. Any
// thread may call it. Reports are kept in memory (tests and tools read them) and written, one
// JSON file each, to "crash_reports" in the writable data folder (or a folder set instead).
// A report file is whole or absent: it is written to a temporary file and renamed, and the
// temporary files a kill left are removed before this process first writes a report there
// (or enables the exception handler).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kova::platform {

enum class CrashLogLevel { Plain, Warning, Error };

struct CrashReport {
  std::string name;     // the report type of an explicit report; "UncaughtException" otherwise
  std::string message;
  std::string stack;
  bool uncaught = false;  // made by the exception handler
  std::string userId;
  std::vector<std::pair<std::string, std::string>> extras;  // from the extras handler, in its order
  std::filesystem::path file;                                // where it was written; empty if nowhere
};

class CrashAgent {
 public:
  using Extras = std::vector<std::pair<std::string, std::string>>;
  using ExtrasHandler = std::function<Extras()>;
  struct Defaults {
    std::string channel;
    std::string version;
    std::string user;
    double delaySeconds = 0;  // how long after start reports may be sent; kept, nothing is sent
  };

  // Debug mode echoes the agent's own log and a line per report to the engine console.
  static void ConfigDebugMode(bool on);
  static void ConfigDefault(Defaults defaults);
  // From now on, exceptions reported to the engine console (the platform's caught callback
  // failures) and exceptions that end the process become reports.
  static void EnableExceptionHandler();
  static void SetUserId(std::string userId);
  // Called on the reporting thread each time a report is made; its table is copied into it.
  static void SetExtrasHandler(ExtrasHandler handler);
  static void ReportException(std::string name, std::string message, std::string stack);
  // The agent's own log.
  static void PrintLog(CrashLogLevel level, std::string text);

  // Where reports are written instead of "crash_reports" in the writable data folder; empty
  // goes back to that. While neither is set reports stay in memory only.
  static void SetReportFolder(std::filesystem::path folder);

  static bool DebugMode();
  static Defaults GetDefaults();
  static bool ExceptionHandlerEnabled();
  static std::string UserId();
  static std::vector<CrashReport> Reports();
  static std::vector<std::string> LogLines();  // "Plain: text", "Warning: text", "Error: text"
  // Forgets configuration, handler, reports and log (a fresh engine in tests). The process-end
  // handler stays installed but records nothing until enabled again.
  static void Reset();
};

}  // namespace kova::platform
