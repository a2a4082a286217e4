/*
 * Gathers each failure into one CrashReport and keeps it in memory, with a JSON copy on disk when
 * a folder is known. Explicit reports, console exceptions and process termination all meet in
 * Record, which takes the user id, runs the extras handler, writes the file and then appends the
 * report to the shared State. State's mutex guards everything in it but the atomic handlerEnabled,
 * and is held just for short copies, never while the extras handler, the console or the file
 * system is at work. EnableExceptionHandler must have run before uncaught failures are recorded.
 */
#include "platform/crash.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <fstream>
#include <mutex>
#include <set>
#include <nlohmann/json.hpp>

#include "platform/app/application.h"
#include "platform/console.h"
#include "platform/core/exception.h"
#include "platform/files.h"

namespace kova::platform {
namespace {

struct State {
  std::mutex lock;
  bool debugMode = false;
  CrashAgent::Defaults defaults;
  // Atomic so that the console callback and the terminate handler can test it without taking the
  // lock.
  std::atomic<bool> handlerEnabled{false};
  std::string userId;
  // Shared so that a report in progress can keep its handler alive while another thread replaces
  // or resets it.
  std::shared_ptr<const CrashAgent::ExtrasHandler> extras;
  std::filesystem::path folder;
  std::vector<CrashReport> reports;
  std::vector<std::string> log;
  // Last sequence number given out. Reset leaves it alone, so file names stay distinct for the
  // life of the process.
  std::uint64_t written = 0;
  std::set<std::filesystem::path> cleaned;  // report folders rid of a killed run's temporary files
};

// Never destroyed: reports may come from threads still running while the process ends.
State& state() {
  static State* instance = new State;
  return *instance;
}

// One flag per thread: a nested report is dropped, while other threads go on reporting at the same
// time.
thread_local bool tReporting = false;  // an extras handler that reports again is not followed
std::terminate_handler gPreviousTerminate = nullptr;
// Its address identifies the agent's console subscription; the value is not used.
const int kConsoleKey = 0;

const char* LevelName(CrashLogLevel level) {
  switch (level) {
    case CrashLogLevel::Plain: return "Plain";
    case CrashLogLevel::Warning: return "Warning";
    case CrashLogLevel::Error: return "Error";
  }
  // Reached just for a value outside the enumerators, such as a cast integer.
  return "Plain";
}

// The folder reports go to now; empty while none is set.
std::filesystem::path ReportFolder(State& s) {
  std::filesystem::path folder;
  {
    std::lock_guard guard(s.lock);
    folder = s.folder;
  }
  if (folder.empty()) {
    const std::string data = Application::WritableDataFolder();
    if (!data.empty()) folder = std::filesystem::path(data) / "crash_reports";
  }
  return folder;
}

// Once per folder and process, before the first report goes there: the temporary files of
// reports a kill cut short in an earlier run go.
void CleanOnce(State& s, const std::filesystem::path& folder) {
  if (folder.empty()) return;
  {
    std::lock_guard guard(s.lock);
    // The insertion decides which thread cleans: the first to add the folder goes on, later
    // callers return at once. The file work then runs without the lock.
    if (!s.cleaned.insert(folder).second) return;
  }
  RemoveLeftoverTemporaryFiles(folder);
}

std::filesystem::path WriteReport(const std::filesystem::path& folder, std::uint64_t sequence,
                                  const CrashReport& report) {
  // The ordered variant keeps the fields in the order they are added here, and the extras in the
  // handler's order.
  nlohmann::ordered_json doc;
  doc["name"] = report.name;
  doc["message"] = report.message;
  doc["stack"] = report.stack;
  doc["uncaught"] = report.uncaught;
  doc["userId"] = report.userId;
  nlohmann::ordered_json extras = nlohmann::ordered_json::object();
  // Assignment by key means a repeated key keeps its last value in the file, whereas the report in
  // memory keeps both pairs.
  for (const auto& [key, value] : report.extras) extras[key] = value;
  doc["extras"] = extras;
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
  std::error_code error;
  // The error-code overload does not throw, so the write is attempted whether or not the folder
  // could be created.
  std::filesystem::create_directories(folder, error);
  // The sequence separates reports made in the same millisecond: numbers 7 and 8 at 1000 ms become
  // "1000_7.json" and "1000_8.json".
  const std::filesystem::path file = folder / fmt::format("{}_{}.json", millis, sequence);
  // Whole or not at all: a kill mid-write leaves a temporary file, removed at the next start.
  // Invalid UTF-8 in a message must not stop the report from being written.
  ReplaceFileAtomically(file.string(), doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  return file;
}

// Builds, writes and stores one report on the calling thread. The steps run in this order because
// the file path has to be in the report before it is moved into the list.
void Record(std::string name, std::string message, std::string stack, bool uncaught) {
  if (tReporting) return;
  tReporting = true;
  State& s = state();
  CrashReport report{std::move(name), std::move(message), std::move(stack), uncaught, {}, {}, {}};
  std::shared_ptr<const CrashAgent::ExtrasHandler> extras;
  {
    std::lock_guard guard(s.lock);
    extras = s.extras;
    report.userId = s.userId;
  }
  // Called without the lock: a handler that asks for CrashAgent::UserId(), for example, would
  // otherwise lock the same non-recursive mutex twice.
  if (extras && *extras) {
    try {
      report.extras = (*extras)();
    } catch (...) {
      // A throwing handler costs the report its extras, not its existence; the failure is
      // described in their place.
      report.extras = {{"extrasError", DescribeCurrentException()}};
    }
  }
  std::uint64_t sequence = 0;
  bool debug = false;
  {
    std::lock_guard guard(s.lock);
    sequence = ++s.written;
    debug = s.debugMode;
  }
  const std::filesystem::path folder = ReportFolder(s);
  if (!folder.empty()) {
    try {
      CleanOnce(s, folder);
      report.file = WriteReport(folder, sequence, report);
    } catch (...) {
      // A failed write leaves the path empty, and the report is still kept in memory.
      report.file.clear();
    }
  }
  if (debug) Console::Log(fmt::format("crash report {}: {}", report.name, report.message));
  {
    std::lock_guard guard(s.lock);
    s.reports.push_back(std::move(report));
  }
  tReporting = false;
}

// Runs when the process is about to end on std::terminate. The exception is rethrown to find its
// type, since an exception_ptr cannot be inspected directly; just the platform's Exception
// supplies a stack. Termination with no current exception, such as destroying a joinable
// std::thread, produces no report.
[[noreturn]] void OnTerminate() {
  if (state().handlerEnabled.load()) {
    if (std::exception_ptr current = std::current_exception()) {
      try {
        std::rethrow_exception(current);
      } catch (const Exception& e) {
        Record("UncaughtException", std::string(e.KindName()) + ": " + e.Message(), e.StackText(), true);
      } catch (const std::exception& e) {
        Record("UncaughtException", std::string("std::exception: ") + e.what(), {}, true);
      } catch (...) {
        Record("UncaughtException", "unknown exception", {}, true);
      }
    }
  }
  // The earlier handler still gets its turn after the report is stored. The abort covers one that
  // returns or is absent, because a terminate handler must not return.
  if (gPreviousTerminate) gPreviousTerminate();
  std::abort();
}

}  // namespace

void CrashAgent::ConfigDebugMode(bool on) {
  State& s = state();
  std::lock_guard guard(s.lock);
  s.debugMode = on;
}

void CrashAgent::ConfigDefault(Defaults defaults) {
  State& s = state();
  std::lock_guard guard(s.lock);
  s.defaults = std::move(defaults);
}

void CrashAgent::EnableExceptionHandler() {
  State& s = state();
  Console::Subscribe(&kConsoleKey, [](const std::string& text, const std::string& stack, LogType type) {
    // The flag is tested at each message, so nothing is recorded until it is set below or after
    // Reset clears it.
    if (type == LogType::Exception && state().handlerEnabled.load()) Record("UncaughtException", text, stack, true);
  });
  static std::once_flag installed;
  // Installed once per process: a second set_terminate would return OnTerminate itself as the
  // previous handler, and OnTerminate would then call itself without end.
  std::call_once(installed, [] { gPreviousTerminate = std::set_terminate(&OnTerminate); });
  s.handlerEnabled = true;
  CleanOnce(s, ReportFolder(s));
}

void CrashAgent::SetUserId(std::string userId) {
  State& s = state();
  std::lock_guard guard(s.lock);
  s.userId = std::move(userId);
}

void CrashAgent::SetExtrasHandler(ExtrasHandler handler) {
  State& s = state();
  std::lock_guard guard(s.lock);
  // An empty function is stored as null, which turns extras off.
  s.extras = handler ? std::make_shared<const ExtrasHandler>(std::move(handler)) : nullptr;
}

void CrashAgent::ReportException(std::string name, std::string message, std::string stack) {
  Record(std::move(name), std::move(message), std::move(stack), false);
}

// The line is kept whether or not debug mode is on; debug mode adds the console echo, made after
// the lock is released.
void CrashAgent::PrintLog(CrashLogLevel level, std::string text) {
  State& s = state();
  std::string line = fmt::format("{}: {}", LevelName(level), text);
  bool debug = false;
  {
    std::lock_guard guard(s.lock);
    s.log.push_back(line);
    debug = s.debugMode;
  }
  if (debug) Console::Log(line);
}

void CrashAgent::SetReportFolder(std::filesystem::path folder) {
  State& s = state();
  std::lock_guard guard(s.lock);
  s.folder = std::move(folder);
}

bool CrashAgent::DebugMode() {
  State& s = state();
  std::lock_guard guard(s.lock);
  return s.debugMode;
}

CrashAgent::Defaults CrashAgent::GetDefaults() {
  State& s = state();
  std::lock_guard guard(s.lock);
  return s.defaults;
}

bool CrashAgent::ExceptionHandlerEnabled() { return state().handlerEnabled.load(); }

std::string CrashAgent::UserId() {
  State& s = state();
  std::lock_guard guard(s.lock);
  return s.userId;
}

// Returns a copy taken under the lock, so the caller can walk it while other threads add reports.
std::vector<CrashReport> CrashAgent::Reports() {
  State& s = state();
  std::lock_guard guard(s.lock);
  return s.reports;
}

std::vector<std::string> CrashAgent::LogLines() {
  State& s = state();
  std::lock_guard guard(s.lock);
  return s.log;
}

void CrashAgent::Reset() {
  State& s = state();
  Console::Unsubscribe(&kConsoleKey);
  s.handlerEnabled = false;
  std::lock_guard guard(s.lock);
  s.debugMode = false;
  s.defaults = {};
  s.userId.clear();
  s.extras = nullptr;
  s.folder.clear();
  s.reports.clear();
  s.log.clear();
  // A folder used before the reset is swept again at its next use.
  s.cleaned.clear();
}

}  // namespace kova::platform
