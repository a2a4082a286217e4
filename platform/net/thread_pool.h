// A fixed set of worker threads for the work the thread list allows off the main thread
// (HTTP completions, downloads, unzipping, log writes on Android). Tasks start in posting
// order. A task must not touch main-thread state: it hands its result over with
// MainThreadQueue::Post. A task's exception is caught and reported to the engine console.
#pragma once

#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/exception.h"

namespace kova::platform {

namespace detail {
struct TaskState;
struct PoolState;
}  // namespace detail

// The outcome of one posted task, shared by copies of the handle; any thread may wait.
class TaskHandle {
 public:
  enum class State { Pending, Running, Completed, Failed, Cancelled };

  TaskHandle() = default;  // no task: every use raises InvalidOperationException

  State GetState() const;
  // Completed, Failed or Cancelled: the task will not run (any more).
  bool IsDone() const;
  // Blocks until the task is done or `timeout` has passed; true when it is done.
  bool Wait(std::chrono::milliseconds timeout) const;
  void Wait() const;
  // What the task threw (Failed), else null.
  std::exception_ptr Error() const;

 private:
  friend class ThreadPool;
  explicit TaskHandle(std::shared_ptr<detail::TaskState> state) : state_(std::move(state)) {}
  detail::TaskState& Checked() const;

  std::shared_ptr<detail::TaskState> state_;
};

class ThreadPool {
 public:
  // ArgumentOutOfRangeException for zero threads.
  explicit ThreadPool(std::size_t threads);
  ~ThreadPool();  // Shutdown()
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Any thread. After Shutdown the task is not run and its handle is Cancelled; an empty
  // function raises ArgumentNullException.
  TaskHandle Post(std::function<void()> task);
  // Cancels the tasks not yet started, waits for the running ones and joins every worker.
  // Repeating it does nothing. From a task of this pool it raises InvalidOperationException
  // (a worker cannot join itself).
  void Shutdown();

 private:
  std::shared_ptr<detail::PoolState> state_;
  std::vector<std::thread> workers_;
};

}  // namespace kova::platform
