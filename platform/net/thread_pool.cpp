#include "platform/net/thread_pool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/console.h"

namespace kova::platform {
namespace detail {

struct TaskState {
  std::mutex lock;
  std::condition_variable done;
  TaskHandle::State state = TaskHandle::State::Pending;
  std::exception_ptr error;

  void Finish(TaskHandle::State outcome, std::exception_ptr failure = nullptr) {
    {
      std::lock_guard guard(lock);
      state = outcome;
      error = std::move(failure);
    }
    done.notify_all();
  }
  bool IsDone() const {
    return state == TaskHandle::State::Completed || state == TaskHandle::State::Failed ||
           state == TaskHandle::State::Cancelled;
  }
};

struct PoolState {
  std::mutex lock;
  std::condition_variable work;
  std::deque<std::pair<std::function<void()>, std::shared_ptr<TaskState>>> queue;
  bool stopping = false;
  std::vector<std::thread::id> workerIds;  // written before any task runs, then read-only
};

}  // namespace detail

namespace {

void RunWorker(detail::PoolState& pool) {
  for (;;) {
    std::function<void()> task;
    std::shared_ptr<detail::TaskState> state;
    {
      std::unique_lock guard(pool.lock);
      pool.work.wait(guard, [&] { return pool.stopping || !pool.queue.empty(); });
      if (pool.stopping) return;
      task = std::move(pool.queue.front().first);
      state = std::move(pool.queue.front().second);
      pool.queue.pop_front();
    }
    {
      std::lock_guard guard(state->lock);
      state->state = TaskHandle::State::Running;
    }
    try {
      task();
      task = nullptr;  // the task's captures are released before its waiters wake
      state->Finish(TaskHandle::State::Completed);
    } catch (...) {
      Console::ReportCurrentException();
      std::exception_ptr error = std::current_exception();
      task = nullptr;
      state->Finish(TaskHandle::State::Failed, std::move(error));
    }
  }
}

}  // namespace

detail::TaskState& TaskHandle::Checked() const {
  if (!state_) throw InvalidOperationException("This task handle refers to no task");
  return *state_;
}

TaskHandle::State TaskHandle::GetState() const {
  detail::TaskState& s = Checked();
  std::lock_guard guard(s.lock);
  return s.state;
}

bool TaskHandle::IsDone() const {
  detail::TaskState& s = Checked();
  std::lock_guard guard(s.lock);
  return s.IsDone();
}

bool TaskHandle::Wait(std::chrono::milliseconds timeout) const {
  detail::TaskState& s = Checked();
  std::unique_lock guard(s.lock);
  return s.done.wait_for(guard, timeout, [&] { return s.IsDone(); });
}

void TaskHandle::Wait() const {
  detail::TaskState& s = Checked();
  std::unique_lock guard(s.lock);
  s.done.wait(guard, [&] { return s.IsDone(); });
}

std::exception_ptr TaskHandle::Error() const {
  detail::TaskState& s = Checked();
  std::lock_guard guard(s.lock);
  return s.error;
}

ThreadPool::ThreadPool(std::size_t threads) : state_(std::make_shared<detail::PoolState>()) {
  if (threads == 0) throw ArgumentOutOfRangeException("A thread pool needs at least one thread", "threads");
  try {
    std::lock_guard guard(state_->lock);  // workers wait for the id list before taking tasks
    workers_.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) {
      workers_.emplace_back([pool = state_] { RunWorker(*pool); });
      state_->workerIds.push_back(workers_.back().get_id());
    }
  } catch (...) {
    Shutdown();  // the threads made so far leave before the failure goes on
    throw;
  }
}

ThreadPool::~ThreadPool() {
  try {
    Shutdown();
  } catch (...) {
    // Destroyed from one of its own tasks: the workers cannot be joined; they leave on
    // their own once `stopping` is seen, keeping the shared state alive.
    for (auto& worker : workers_) {
      if (worker.joinable()) worker.detach();
    }
  }
}

TaskHandle ThreadPool::Post(std::function<void()> task) {
  if (!task) throw ArgumentNullException("A posted task must be callable", "task");
  auto state = std::make_shared<detail::TaskState>();
  {
    std::lock_guard guard(state_->lock);
    if (!state_->stopping) {
      state_->queue.emplace_back(std::move(task), state);
      state_->work.notify_one();
      return TaskHandle(std::move(state));
    }
  }
  state->state = TaskHandle::State::Cancelled;
  return TaskHandle(std::move(state));
}

void ThreadPool::Shutdown() {
  std::deque<std::pair<std::function<void()>, std::shared_ptr<detail::TaskState>>> cancelled;
  bool fromWorker = false;
  {
    std::lock_guard guard(state_->lock);
    for (const auto& id : state_->workerIds) fromWorker = fromWorker || id == std::this_thread::get_id();
    state_->stopping = true;
    cancelled.swap(state_->queue);
    // Cancelled before the lock opens: whoever sees a refused Post also sees these ended.
    for (auto& [task, state] : cancelled) state->Finish(TaskHandle::State::Cancelled);
  }
  state_->work.notify_all();
  cancelled.clear();  // the tasks' captures are released outside the lock: they may post again
  if (fromWorker) throw InvalidOperationException("A thread pool cannot be joined from one of its own tasks");
  for (auto& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
}

}  // namespace kova::platform
