/*
 * Checks a static action queue that other threads may fill and that runs its actions in batches of
 * up to twenty per Update call. The queue outlives each test, so the fixture drains it first, and
 * the tests then compare recorded order and Count. Update is called by hand, which makes every
 * batch boundary exact.
 */
#include "foundation/kv_engine_tools/asyn_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "../fixtures.h"
#include "foundation/callback.h"

namespace kova::KvEngine::Tools {
namespace {

class ActionQueue : public testing::FreshLogger {
 protected:
  void SetUp() override {
    FreshLogger::SetUp();
    while (AsynQueue::Count() > 0) AsynQueue::Update();
    // Draining runs leftover actions, and any lines they log must not count in the next test.
    captured_.Clear();
  }
  static void Add(std::function<void()> action) { AsynQueue::AddQueue(MakeCallback("Tests", "Action", std::move(action))); }
};

TEST_F(ActionQueue, EachUpdateRunsAtMostTwentyInTheOrderTheyCame) {
  std::vector<int> ran;
  for (int i = 0; i < 45; ++i) {
    Add([&ran, i] {
      if (i == 3) throw platform::InvalidOperationException("action 3 fails");
      ran.push_back(i);
    });
  }
  // 45 actions make batches of 20, 20 and 5. Action 3 uses a place in the first batch, so the
  // totals are 19, 19 + 20 = 39 and 39 + 5 = 44.
  const std::size_t expected[] = {19, 39, 44};  // the failing action runs but adds nothing
  for (std::size_t total : expected) {
    AsynQueue::Update();
    EXPECT_EQ(ran.size(), total);
  }
  for (std::size_t k = 1; k < ran.size(); ++k) EXPECT_LT(ran[k - 1], ran[k]);
  EXPECT_EQ(AsynQueue::Count(), 0);
  std::size_t errors = 0;
  for (const auto& line : captured_.Lines()) errors += line.find("action 3 fails") != std::string::npos ? 1 : 0;
  EXPECT_EQ(errors, 1u);
  AsynQueue::Update();  // an empty queue: nothing
}

TEST_F(ActionQueue, ActionsQueuedWhileABatchRunsWaitForTheNextUpdate) {
  int inner = 0;
  Add([&inner] { Add([&inner] { ++inner; }); });
  AsynQueue::Update();
  EXPECT_EQ(inner, 0);
  // The inner action is counted but has not run, so an action that queues itself again cannot keep
  // one Update going forever.
  EXPECT_EQ(AsynQueue::Count(), 1);
  AsynQueue::Update();
  EXPECT_EQ(inner, 1);
}

TEST_F(ActionQueue, AnActionMayCallUpdateAgain) {
  // The outer batch holds actions that own state (captured strings), so a batch freed under
  // the outer walk shows under the sanitizer build.
  std::vector<std::string> ran;
  const std::string big(64, 'x');
  Add([&ran, big] {
    ran.push_back("first" + big.substr(0, 0));
    Add([&ran] { ran.push_back("queued inside"); });
    AsynQueue::Update();  // its own batch: what was queued since the outer call took its own
    ran.push_back("first again");
  });
  Add([&ran, big] { ran.push_back("second" + big.substr(0, 0)); });
  Add([&ran, big] { ran.push_back("third" + big.substr(0, 0)); });
  AsynQueue::Update();
  // The nested call does not reach "second" and "third", because the outer batch already holds
  // them; they run once "first" returns.
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "queued inside", "first again", "second", "third"}));
  EXPECT_EQ(AsynQueue::Count(), 0);
}

TEST_F(ActionQueue, AnyThreadMayAdd) {
  int ran = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&ran] {
      for (int i = 0; i < 10; ++i) Add([&ran] { ++ran; });
    });
  }
  for (std::thread& thread : threads) thread.join();
  // The joins guarantee that all 4 * 10 actions are queued; two batches of twenty then run them on
  // this thread, so ran needs no lock.
  EXPECT_EQ(AsynQueue::Count(), 40);
  AsynQueue::Update();
  AsynQueue::Update();
  EXPECT_EQ(ran, 40);
}

}  // namespace
}  // namespace kova::KvEngine::Tools
