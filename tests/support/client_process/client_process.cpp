/*
 * Runs a program as a child process with its output going to a log file, and ends it on request or
 * on destruction. pid_ is positive only while the child has not been reaped; Ended and Stop both
 * reap it, set pid_ to -1 and keep the exit status in status_, so the child is waited for only
 * once.
 */
#include "tests/support/client_process/client_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace kova::testing {

ClientProcess::ClientProcess(const std::string& program, const std::vector<std::string>& args,
                             std::filesystem::path logFile)
    : logFile_(std::move(logFile)) {
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of words, so words must not change from here until the spawn.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string log = logFile_.string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  // Comes after the open, so that stderr joins the log and not the parent's stdout.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  const int error = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number directly.
  if (error != 0) throw std::runtime_error("cannot start " + program);
}

ClientProcess::~ClientProcess() { Stop(); }

bool ClientProcess::Ended() {
  if (pid_ <= 0) return true;
  if (::waitpid(pid_, &status_, WNOHANG) != pid_) return false;
  pid_ = -1;
  return true;
}

bool ClientProcess::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The condition is tested before the deadline and the child's end, so one that already holds
  // succeeds even if the child is gone.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline || Ended()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

int ClientProcess::Stop() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, &status_, 0);
    pid_ = -1;
  }
  // A normal exit gives its code, a death by signal 128 plus the signal: SIGTERM, 15, gives 143.
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
}

std::string ClientProcess::Log() const {
  std::ifstream in(logFile_, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace kova::testing
