// ClientProcess: kova-client (or any program) run as a child process with its standard output
// and error appended to a log file, for tests and benchmarks of the whole client. Rule: the
// destructor stops a child still running (SIGTERM, then waits), so none outlives its owner.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kova::testing {

class ClientProcess {
 public:
  // Starts `program` with `args`; throws std::runtime_error when it cannot be started.
  ClientProcess(const std::string& program, const std::vector<std::string>& args, std::filesystem::path logFile);
  ~ClientProcess();
  ClientProcess(const ClientProcess&) = delete;
  ClientProcess& operator=(const ClientProcess&) = delete;

  // Whether the child has ended (by itself or after Stop).
  bool Ended();
  // Polls until `done` (true), the child ended or `timeout` passed (false for both).
  bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout);
  // Asks the child to quit (SIGTERM) unless it ended, waits for it, and gives its exit status
  // (128 + the signal when a signal ended it).
  int Stop();

  std::string Log() const;
  bool Logged(const std::string& part) const { return Log().find(part) != std::string::npos; }

 private:
  std::filesystem::path logFile_;
  pid_t pid_ = -1;
  int status_ = 0;
};

}  // namespace kova::testing
