/*
 * Runs one asio context on one thread, both owned by a function-local static that the first
 * Context call creates. The work guard keeps run() from returning while nothing is pending.
 */
#include "platform/net/io_thread.h"

#include <asio/executor_work_guard.hpp>

#include <exception>
#include <optional>
#include <string>
#include <thread>

#include "platform/console.h"

namespace kova::platform {
namespace {

// Set only by the runner's own thread, so other threads read false.
thread_local bool onIoThread = false;

class Runner {
 public:
  Runner() : guard_(asio::make_work_guard(context_)), thread_([this] { Run(); }) {}
  ~Runner() {
    guard_.reset();
    // Makes run() return without waiting for pending operations, so the join can finish.
    context_.stop();
    if (thread_.joinable()) thread_.join();
  }
  asio::io_context& Context() { return context_; }

 private:
  void Run() {
    onIoThread = true;
    for (;;) {
      try {
        context_.run();
        return;
      } catch (const std::exception& e) {
        // A completion handler that throws must not end the thread for every other client.
        Console::Error(std::string("Exception on the network I/O thread: ") + e.what());
      }
    }
  }

  // Declared first: the guard and the thread both use it when constructed.
  asio::io_context context_{1};
  asio::executor_work_guard<asio::io_context::executor_type> guard_;
  std::thread thread_;
};

}  // namespace

asio::io_context& IoThread::Context() {
  static Runner runner;
  return runner.Context();
}

bool IoThread::IsIoThread() { return onIoThread; }

}  // namespace kova::platform
