/*
 * Checks the thread pool's promises: waits with a time limit, start order, exceptions kept on the
 * handle, and shutdown. A Gate holds a worker inside a task, so a test can look at the running
 * state and the queue without depending on timing. The pattern is to post the blocker, wait until
 * it has started, check, and then open the gate. Without that last step the worker would stay
 * blocked and joining it would never return.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <thread>

#include "platform/console.h"
#include "platform/core.h"
#include "platform/net.h"

namespace kova::platform {
namespace {

using namespace std::chrono_literals;
using State = TaskHandle::State;

// A task body that reports it started, then waits until the test opens the gate.
class Gate {
 public:
  // One blocker for each gate: the latch starts at 1 and must not be counted below zero. The flag,
  // if given, is set only after the gate opened, so it shows whether the task ran to its end.
  std::function<void()> Blocker(std::atomic<bool>* finished = nullptr) {
    return [this, finished] {
      started_.count_down();
      opened_.wait();
      if (finished) *finished = true;
    };
  }
  void WaitStarted() { started_.wait(); }
  // Call once; a promise throws when its value is set a second time.
  void Open() { open_.set_value(); }

 private:
  std::latch started_{1};
  std::promise<void> open_;
  // Must be declared after open_, as members are initialised in that order and this one takes its
  // future from the promise.
  std::shared_future<void> opened_ = open_.get_future().share();
};

TEST(ThreadPoolTest, TimedWaitsTellWhetherTheTaskFinished) {
  ThreadPool pool(2);
  std::atomic<bool> ran = false;
  TaskHandle quick = pool.Post([&] { ran = true; });
  EXPECT_TRUE(quick.Wait(10s));
  EXPECT_TRUE(ran);
  EXPECT_EQ(quick.GetState(), State::Completed);

  Gate gate;
  TaskHandle blocked = pool.Post(gate.Blocker());
  // Without this wait the task might still be queued and its state not yet Running.
  gate.WaitStarted();
  EXPECT_EQ(blocked.GetState(), State::Running);
  EXPECT_FALSE(blocked.Wait(0ms));
  EXPECT_FALSE(blocked.Wait(5ms));  // it cannot finish while the gate is shut
  EXPECT_FALSE(blocked.IsDone());
  gate.Open();
  blocked.Wait();
  EXPECT_TRUE(blocked.Wait(0ms));
  EXPECT_EQ(blocked.GetState(), State::Completed);
  EXPECT_EQ(blocked.Error(), nullptr);
}

TEST(ThreadPoolTest, TasksStartInPostingOrder) {
  ThreadPool pool(1);
  std::vector<int> order;  // one worker: no lock needed, Wait orders the reads
  std::vector<TaskHandle> handles;
  for (int i = 0; i < 20; ++i) handles.push_back(pool.Post([&order, i] { order.push_back(i); }));
  for (const auto& h : handles) h.Wait();
  ASSERT_EQ(order.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(order[i], i);
}

TEST(ThreadPoolTest, ExceptionsAreReportedToTheConsoleAndKeptOnTheHandle) {
  // The console is shared by the whole process, so it is cleared before the test and again at its
  // end.
  Console::Reset();
  ThreadPool pool(1);
  TaskHandle failing = pool.Post([] { throw InvalidOperationException("worker failed"); });
  // Waiting for a failed task does not throw; the exception is fetched from the handle.
  failing.Wait();
  EXPECT_EQ(failing.GetState(), State::Failed);
  ASSERT_NE(failing.Error(), nullptr);
  EXPECT_THROW(std::rethrow_exception(failing.Error()), InvalidOperationException);
  const auto recent = Console::Recent();
  ASSERT_FALSE(recent.empty());
  EXPECT_EQ(recent.back().type, LogType::Exception);
  EXPECT_EQ(recent.back().text, "InvalidOperationException: worker failed");
  // The worker goes on with the next task.
  EXPECT_TRUE(pool.Post([] {}).Wait(10s));
  Console::Reset();
}

TEST(ThreadPoolTest, ShutdownJoinsRunningTasksAndCancelsTheRest) {
  ThreadPool pool(1);
  Gate gate;
  std::atomic<bool> finished = false;
  std::atomic<bool> queuedRan = false;
  TaskHandle running = pool.Post(gate.Blocker(&finished));
  gate.WaitStarted();
  // The only worker sits in the gate, so this task is certain to be still queued when Shutdown
  // begins.
  TaskHandle queued = pool.Post([&] { queuedRan = true; });

  // Shutdown blocks until the running task ends, so it needs a thread of its own while this one
  // opens the gate.
  std::thread stopper([&] { pool.Shutdown(); });
  // Once a post comes back cancelled, Shutdown has taken the queue: open the gate then.
  while (pool.Post([] {}).GetState() != State::Cancelled) std::this_thread::yield();
  EXPECT_EQ(queued.GetState(), State::Cancelled);
  EXPECT_FALSE(finished);  // Shutdown is still waiting for the running task
  gate.Open();
  stopper.join();

  EXPECT_TRUE(finished);
  EXPECT_EQ(running.GetState(), State::Completed);
  EXPECT_FALSE(queuedRan);
  TaskHandle late = pool.Post([&] { queuedRan = true; });
  EXPECT_EQ(late.GetState(), State::Cancelled);
  EXPECT_TRUE(late.Wait(0ms));
  pool.Shutdown();  // again: nothing to do
  EXPECT_FALSE(queuedRan);
}

TEST(ThreadPoolTest, MisuseIsRefused) {
  EXPECT_THROW(ThreadPool(0), ArgumentOutOfRangeException);
  // A handle made without a pool has no task to wait for.
  EXPECT_THROW(TaskHandle().Wait(0ms), InvalidOperationException);
  ThreadPool pool(1);
  EXPECT_THROW(pool.Post(nullptr), ArgumentNullException);
  std::promise<std::string> kind;
  // A worker that shut down its own pool would wait for itself. The exception is caught inside the
  // task and its kind passed out through the promise, because it would not reach the test thread
  // by itself.
  pool.Post([&] {
        try {
          pool.Shutdown();
          kind.set_value("none");
        } catch (const InvalidOperationException& e) {
          kind.set_value(e.KindName());
        }
      }).Wait();
  EXPECT_EQ(kind.get_future().get(), "InvalidOperationException");
}

}  // namespace
}  // namespace kova::platform
