/*
 * Collects actions from several threads and runs them in batches on the thread that drains.
 * Posting appends under the lock; draining moves a batch out under the lock, then runs it
 * unlocked. An atomic count mirrors the queue length, and each change to the deque updates it
 * before the lock is released.
 */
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
  // actions.size(), readable without the lock: a drain of an empty queue (most frames, and a
  // pump in a tight loop) neither locks nor allocates.
  std::atomic<std::size_t> count{0};
  // Starts as whichever thread touches the queue first, and holds until MarkMainThread names
  // another.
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
  q.count.store(q.actions.size(), std::memory_order_release);
}

std::size_t MainThreadQueue::RunPending(std::size_t max) {
  Queue& q = queue();
  // A post racing with this read may be missed; its action stays queued for a later drain.
  if (q.count.load(std::memory_order_acquire) == 0) return 0;
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard guard(q.lock);
    std::size_t n = std::min(max, q.actions.size());
    for (std::size_t i = 0; i < n; ++i) {
      batch.push_back(std::move(q.actions.front()));
      q.actions.pop_front();
    }
    q.count.store(q.actions.size(), std::memory_order_release);
  }
  // Running outside the lock lets an action post again without deadlocking. What it posts waits
  // for the next drain, so one call cannot go on forever.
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
  // Declared outside the locked block so that the actions are destroyed after unlocking, since
  // destroying their captures can run code that posts.
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard guard(q.lock);
    dropped.swap(q.actions);
    q.count.store(0, std::memory_order_release);
  }
}

void MainThreadQueue::MarkMainThread() { queue().mainThread = std::this_thread::get_id(); }

bool MainThreadQueue::IsMainThread() { return queue().mainThread.load() == std::this_thread::get_id(); }

}  // namespace kova::platform
