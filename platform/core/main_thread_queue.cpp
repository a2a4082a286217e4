#include "platform/core/main_thread_queue.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/console.h"

namespace kova::platform {
namespace {

struct Queue {
  std::mutex lock;
  std::deque<std::function<void()>> actions;
  std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};
};

Queue& queue() {
  static Queue instance;
  return instance;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> action) {
  if (!action) return;
  Queue& q = queue();
  std::lock_guard guard(q.lock);
  q.actions.push_back(std::move(action));
}

std::size_t MainThreadQueue::RunPending(std::size_t max) {
  Queue& q = queue();
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard guard(q.lock);
    std::size_t n = std::min(max, q.actions.size());
    for (std::size_t i = 0; i < n; ++i) {
      batch.push_back(std::move(q.actions.front()));
      q.actions.pop_front();
    }
  }
  for (auto& action : batch) {
    try {
      action();
    } catch (...) {
      Console::ReportCurrentException();
    }
  }
  return batch.size();
}

std::size_t MainThreadQueue::Pending() {
  Queue& q = queue();
  std::lock_guard guard(q.lock);
  return q.actions.size();
}

void MainThreadQueue::Clear() {
  Queue& q = queue();
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard guard(q.lock);
    dropped.swap(q.actions);
  }
}

void MainThreadQueue::MarkMainThread() { queue().mainThread = std::this_thread::get_id(); }

bool MainThreadQueue::IsMainThread() { return queue().mainThread.load() == std::this_thread::get_id(); }

}  // namespace kova::platform
