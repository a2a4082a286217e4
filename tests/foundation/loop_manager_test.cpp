/*
 * Drives the static loop by hand and checks when each kind of work runs: queued main-thread
 * actions, frame callbacks, intervals, one-shot timeouts and pool tasks. Tick sets the clock and
 * runs one pass, so no test waits for real time. A tick runs queued actions first, then takes in
 * pending registrations, then calls frame callbacks and timers; most expectations follow from that
 * order. Failures are caught and logged, and the tests read them back through Errors.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "fixtures.h"
#include "foundation/loop_manager.h"

namespace kova {
namespace {

using platform::Value;
using testing::FreshLoop;

// A callable that appends `name` to `log` each time it runs.
platform::Callable Recorder(std::vector<std::string>& log, std::string name) {
  // The name is copied but the log is held by reference, so the log must outlive the last tick
  // that can run this.
  return MakeCallback("kova.Test", name, [&log, name] { log.push_back(name); });
}

TEST_F(FreshLoop, MainThreadQueueRunsThirtyOldestPerTick) {
  std::vector<int> ran;
  for (int i = 0; i < 100; ++i) LoopManager::RunOnMainThread([&ran, i] { ran.push_back(i); });
  // 100 actions at 30 a tick leave 10 for the fourth tick and nothing for the fifth.
  const std::size_t expected[] = {30, 60, 90, 100, 100};
  for (std::size_t tick = 0; tick < 5; ++tick) {
    Tick(0);
    ASSERT_EQ(ran.size(), expected[tick]) << "tick " << tick;
  }
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[i], i);
}

TEST_F(FreshLoop, ActionsQueuedFromOtherThreadsArriveInTheirOrder) {
  constexpr int kThreads = 8, kEach = 50;
  std::vector<std::pair<int, int>> ran;  // main thread only
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    // The producers only pass on the reference to ran; the push happens later, inside Tick, so the
    // vector needs no lock.
    producers.emplace_back([t, &ran] {
      for (int i = 0; i < kEach; ++i) LoopManager::RunOnMainThread([t, i, &ran] { ran.emplace_back(t, i); });
    });
  }
  for (auto& producer : producers) producer.join();
  std::size_t before = 0;
  // 8 * 50 = 400 actions at 30 a tick need 13 full ticks and one of 10.
  for (int tick = 0; tick < 14; ++tick) {
    Tick(0);
    EXPECT_LE(ran.size() - before, 30u);
    before = ran.size();
  }
  ASSERT_EQ(ran.size(), static_cast<std::size_t>(kThreads * kEach));
  std::vector<int> next(kThreads, 0);
  // Threads may interleave freely, so only the order within each thread is checked: next[t] is the
  // index expected from thread t.
  for (const auto& [t, i] : ran) EXPECT_EQ(i, next[t]++);
}

TEST_F(FreshLoop, ActionQueuedByAnActionWaitsForTheNextTick) {
  std::vector<std::string> ran;
  LoopManager::RunOnMainThread([&ran] {
    ran.push_back("outer");
    LoopManager::RunOnMainThread([&ran] { ran.push_back("inner"); });
  });
  // The batch is fixed before it runs, so the inner action is left for the second tick.
  Tick(0);
  EXPECT_EQ(ran, std::vector<std::string>{"outer"});
  Tick(0);
  EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(FreshLoop, DisposeMainActionsInsideABatchStopsItAndTheLoopGoesOn) {
  std::vector<int> ran;
  for (int i = 0; i < 40; ++i) {
    LoopManager::RunOnMainThread([&ran, i] {
      ran.push_back(i);
      if (i == 2) LoopManager::DisposeMainActions();
    });
  }
  Tick(0);
  // Disposing drops actions 3 to 29 of the running batch as well as 30 to 39 still in the queue,
  // so the next tick adds nothing. The queue takes new actions afterwards.
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  Tick(0);
  EXPECT_EQ(ran.size(), 3u);
  LoopManager::RunOnMainThread([&ran] { ran.push_back(99); });
  Tick(0);
  EXPECT_EQ(ran.back(), 99);
}

TEST_F(FreshLoop, FailingActionIsLoggedAndTheNextRuns) {
  bool second = false;
  LoopManager::RunOnMainThread([] { throw platform::FormatException("bad action"); });
  LoopManager::RunOnMainThread([&second] { second = true; });
  Tick(0);
  EXPECT_TRUE(second);
  ASSERT_EQ(Errors().size(), 1u);
  // A queued action has no name, so its line starts with the bare message; registered callbacks
  // are logged with their name and exception type.
  EXPECT_EQ(Errors()[0].rfind("[Error](09:05:03:7)-bad action\n  at ", 0), 0u) << Errors()[0];
}

TEST_F(FreshLoop, FrameAddAndRemoveInOneTickNeverRuns) {
  std::vector<std::string> ran;
  LoopManager::AddToFrame("UpdateKey", Recorder(ran, "a"));
  // The add is still pending here, and the removal has to cancel it before the tick takes it in.
  LoopManager::RemoveFromFrame("UpdateKey");
  Tick(0);
  Tick(0);
  EXPECT_TRUE(ran.empty());
  // Removing an unknown or an empty key does nothing and logs no failure that would stop the loop.
  LoopManager::RemoveFromFrame("never added");
  LoopManager::RemoveFromFrame(Key());
  Tick(0);
  EXPECT_TRUE(ran.empty());
}

TEST_F(FreshLoop, FrameKeysCompareByValueAndReplaceFromTheNextTick) {
  std::vector<std::string> ran;
  LoopManager::AddToFrame(Value(5), Recorder(ran, "first"));
  Tick(0);
  // The integer 5, the double 5.0 and the 16-bit 5 are one key, so this replaces the first
  // callback and the later removal finds it.
  LoopManager::AddToFrame(Value(5.0), Recorder(ran, "second"));
  Tick(0);
  LoopManager::RemoveFromFrame(Value(std::int16_t{5}));
  Tick(0);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(FreshLoop, ObjectKeysCompareByIdentity) {
  struct Owner {};
  auto a = std::make_shared<Owner>(), b = std::make_shared<Owner>();
  std::vector<std::string> ran;
  LoopManager::AddToFrame(Value(platform::BoxShared(a)), Recorder(ran, "a"));
  LoopManager::AddToFrame(Value(platform::BoxShared(b)), Recorder(ran, "b"));
  Tick(0);
  // The object is boxed anew here, so the key must compare the object pointed to and not the box.
  LoopManager::RemoveFromFrame(Value(platform::BoxShared(a)));
  Tick(0);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(FreshLoop, KeyChangedDuringThePassIsSkippedUntilTheNextTick) {
  std::vector<std::string> ran;
  LoopManager::AddToFrame("first", MakeCallback("kova.Test", "first", [&ran] {
                            ran.push_back("first");
                            LoopManager::RemoveFromFrame("second");
                            LoopManager::AddToFrame("third", MakeCallback("kova.Test", "third2", [&ran] {
                                                      ran.push_back("third2");
                                                    }));
                          }));
  LoopManager::AddToFrame("second", Recorder(ran, "second"));
  LoopManager::AddToFrame("third", Recorder(ran, "third"));
  Tick(0);
  // The removed "second" is skipped at once. The old "third" is skipped too, because its key was
  // changed, and its replacement waits for the next tick.
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  ran.clear();
  // Removed before the next tick, or it would register "third" again during that pass and keep the
  // replacement from running.
  LoopManager::RemoveFromFrame("first");
  Tick(0);
  EXPECT_EQ(ran, std::vector<std::string>{"third2"});
}

TEST_F(FreshLoop, WhereARegistrationIsMadeDecidesItsFirstTick) {
  std::vector<std::string> ran;
  LoopManager::RunOnMainThread([&ran] { LoopManager::AddToFrame("fromAction", Recorder(ran, "fromAction")); });
  // The flag lives inside the closure, so only the first call registers; later ticks would
  // otherwise keep replacing "fromFrame" and it would be skipped.
  LoopManager::AddToFrame("frame", MakeCallback("kova.Test", "frame", [&ran, once = true]() mutable {
                            if (once) LoopManager::AddToFrame("fromFrame", Recorder(ran, "fromFrame"));
                            once = false;
                          }));
  LoopManager::SetTimeout(MakeCallback("kova.Test", "once", [&ran] {
                            LoopManager::AddToFrame("fromTimeout", Recorder(ran, "fromTimeout"));
                          }),
                          0);
  Tick(0);  // the one-shot was registered before this tick: due now
  // Only the main-thread action ran before pending registrations were taken in. The other two were
  // registered during the frame and timer passes, too late for this tick.
  EXPECT_EQ(ran, std::vector<std::string>{"fromAction"});
  ran.clear();
  Tick(0);
  EXPECT_EQ(ran, (std::vector<std::string>{"fromAction", "fromFrame", "fromTimeout"}));
}

TEST_F(FreshLoop, IntervalRunsOnlyWhenMoreThanItsIntervalPassed) {
  SetClock(10);
  std::vector<std::string> ran;
  const Key key = LoopManager::AddToInterval(Key(), Recorder(ran, "tick"), 1, {});
  EXPECT_TRUE(key.AsValue().IsNumber());
  // Counting starts at 10, and 11.0 is exactly one second later, which is not enough. The run at
  // 11.25 restarts the count, so 12.25 is again exactly one second and the next run comes at 13.0.
  const float clocks[] = {10.5f, 11.0f, 11.25f, 12.0f, 12.25f, 13.0f, 13.5f};
  const std::size_t runs[] = {0, 0, 1, 1, 1, 2, 2};
  for (std::size_t i = 0; i < std::size(clocks); ++i) {
    Tick(clocks[i]);
    EXPECT_EQ(ran.size(), runs[i]) << "clock " << clocks[i];
  }
  LoopManager::RemoveFromInterval(key);
  Tick(20);
  EXPECT_EQ(ran.size(), 2u);
}

TEST_F(FreshLoop, FrozenClockRunsNoInterval) {
  SetClock(3);
  int runs = 0;
  LoopManager::AddToInterval("frozen", MakeCallback("kova.Test", "count", [&runs] { ++runs; }), 0, {});
  // Even an interval of 0 needs the clock to move, since 3 - 3 is not more than 0.
  for (int i = 0; i < 5; ++i) Tick(3);
  EXPECT_EQ(runs, 0);
  Tick(3.01f);
  EXPECT_EQ(runs, 1);
}

TEST_F(FreshLoop, IntervalPassesItsArguments) {
  std::vector<std::string> got;
  LoopManager::AddToInterval("args", MakeCallback("kova.Test", "take", [&got](std::string s, int n) {
                               // The stored values are converted to the parameter types of the
                               // callback: "x" and 3 arrive as a string and an int.
                               got.push_back(s + std::to_string(n));
                             }),
                             0.5f, {Value("x"), Value(3)});
  Tick(1);
  EXPECT_EQ(got, std::vector<std::string>{"x3"});
}

TEST_F(FreshLoop, TimeoutRunsOnceInTheNextTick) {
  int runs = 0;
  LoopManager::AddToFrame("register", MakeCallback("kova.Test", "register", [&runs] {
                            LoopManager::SetTimeout(MakeCallback("kova.Test", "once", [&runs] { ++runs; }), 0);
                            // The callback removes itself, so only one timeout is ever registered.
                            LoopManager::RemoveFromFrame("register");
                          }));
  Tick(0);  // registers the frame callback, which registers the one-shot after the pending pass
  EXPECT_EQ(runs, 0);
  Tick(0);
  EXPECT_EQ(runs, 1);
  // The clock moves far past the end time, which would show a one-shot that was left registered.
  for (int i = 0; i < 3; ++i) Tick(5);
  EXPECT_EQ(runs, 1);
}

TEST_F(FreshLoop, TimeoutIsDueAtItsEndTime) {
  SetClock(2);
  int runs = 0;
  LoopManager::SetTimeout(MakeCallback("kova.Test", "once", [&runs] { ++runs; }), 1.5f);
  // The end time is 2 + 1.5 = 3.5. Reaching it is enough, unlike an interval, which must be
  // exceeded.
  Tick(3.4f);
  EXPECT_EQ(runs, 0);
  Tick(3.5f);
  EXPECT_EQ(runs, 1);
}

TEST_F(FreshLoop, ClearTimeoutOfAPendingOneStopsIt) {
  int runs = 0;
  const std::int32_t id = LoopManager::SetTimeout(MakeCallback("kova.Test", "once", [&runs] { ++runs; }), 0);
  LoopManager::ClearTimeout(id + 1000);  // not registered: nothing
  // No tick has passed, so the timeout is still pending and must be cancelled there.
  LoopManager::ClearTimeout(id);
  Tick(1);
  Tick(2);
  EXPECT_EQ(runs, 0);
}

TEST_F(FreshLoop, TypedTimeoutGetsItsArguments) {
  std::vector<int> got;
  LoopManager::SetTimeout(std::function<void(int, int)>([&got](int a, int b) { got = {a, b}; }), 0,
                          {Value(4), Value(7)});
  Tick(0);
  EXPECT_EQ(got, (std::vector<int>{4, 7}));
}

TEST_F(FreshLoop, TimeoutWithUnfittingArgumentsFailsIsLoggedAndRemoved) {
  int runs = 0;
  // The callback needs one int and gets no arguments, so the call fails before its body and runs
  // stays 0.
  LoopManager::SetTimeout(MakeCallback("kova.Test", "needsOne", [&runs](int) { ++runs; }), 0, {});
  Tick(0);
  Tick(1);
  EXPECT_EQ(runs, 0);
  // One error after two ticks shows that a failed one-shot is not tried again.
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].rfind("[Error](09:05:03:7)-kova.Test.needsOne执行出错ArgumentException: ", 0), 0u)
      << Errors()[0];
}

TEST_F(FreshLoop, IdsAndAutomaticKeysShareOneCounter) {
  // Empty callables are enough, because no tick runs and only the returned ids matter.
  const std::int32_t first = LoopManager::SetTimeout(platform::Callable(), 10);
  const std::int32_t second = LoopManager::SetTimeout(platform::Callable(), 10);
  const Key automatic = LoopManager::AddToInterval(Key(), platform::Callable(), 1, {});
  const std::string seconds = LoopManager::AddToSecond(Key(), platform::Callable());
  const std::int32_t last = LoopManager::SetTimeout(platform::Callable(), 10);
  EXPECT_EQ(second, first + 1);
  // An empty key asks for an automatic one, which is the next number of the counter that also
  // gives timeout ids. The five calls therefore get first to first + 4.
  EXPECT_EQ(automatic, Key(first + 2));
  EXPECT_EQ(seconds, std::to_string(first + 3) + "_sec");
  EXPECT_EQ(last, first + 4);
}

TEST_F(FreshLoop, SecondsTimersAddTheSuffix) {
  int named = 0, unnamed = 0;
  EXPECT_EQ(LoopManager::AddToSecond("clock", MakeCallback("kova.Test", "named", [&named] { ++named; })), "clock_sec");
  const std::string key = LoopManager::AddToSecond(Key(), MakeCallback("kova.Test", "unnamed", [&unnamed] { ++unnamed; }));
  Tick(1.5f);
  EXPECT_EQ(named, 1);
  EXPECT_EQ(unnamed, 1);
  // This call takes the bare name and adds the suffix itself. RemoveFromInterval below needs the
  // full returned key, and works because seconds timers are kept among the intervals.
  LoopManager::RemoveFromSecond("clock");
  LoopManager::RemoveFromInterval(key);
  Tick(5);
  EXPECT_EQ(named, 1);
  EXPECT_EQ(unnamed, 1);
}

TEST_F(FreshLoop, FailingCallbackIsLoggedWithItsNameAndStaysRegistered) {
  int runs = 0;
  LoopManager::AddToFrame("bad", MakeCallback("kova.Widgets.Marquee", "Scroll", [&runs] {
                            ++runs;
                            throw platform::InvalidOperationException("no text");
                          }));
  Tick(0);
  Tick(0);
  EXPECT_EQ(runs, 2);
  // Two ticks give two errors: a failing frame callback stays registered, unlike a failing
  // timeout.
  ASSERT_EQ(Errors().size(), 2u);
  const std::string line = Errors()[0];
  EXPECT_EQ(line.rfind("[Error](09:05:03:7)-kova.Widgets.Marquee.Scroll执行出错InvalidOperationException: no text\n  at ",
                       0),
            0u)
      << line;
  EXPECT_NE(line.find("\n\n kova::GLog.Error()"), std::string::npos) << "with the client stack";
}

TEST_F(FreshLoop, EmptyFrameCallbackIsSkipped) {
  LoopManager::AddToFrame("empty", platform::Callable());
  Tick(0);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(FreshLoop, DisposeInsideATickStopsTheRestAndEmptiesEverything) {
  std::vector<std::string> ran;
  LoopManager::AddToFrame("a", MakeCallback("kova.Test", "a", [&ran] {
                            ran.push_back("a");
                            // Disposal happens while the pass is walking the callbacks, so the
                            // pass must stop before "b" and the interval pass must find nothing.
                            LoopManager::Dispose();
                          }));
  LoopManager::AddToFrame("b", Recorder(ran, "b"));
  LoopManager::AddToInterval("i", Recorder(ran, "i"), 0, {});
  Tick(1);
  Tick(2);
  EXPECT_EQ(ran, std::vector<std::string>{"a"});
}

TEST_F(FreshLoop, RunAsyncRunsOnAPoolThreadAndLogsItsFailure) {
  std::promise<std::thread::id> ranOn;
  LoopManager::RunAsync([&ranOn] { ranOn.set_value(std::this_thread::get_id()); });
  // Waiting on the future keeps ranOn alive until the pool thread has set it.
  EXPECT_NE(ranOn.get_future().get(), std::this_thread::get_id());

  std::promise<void> thrown;
  auto done = thrown.get_future();
  LoopManager::RunAsync([&thrown] {
    // The destructor fires while the exception leaves the lambda, so done is released although the
    // code after the throw is never reached.
    struct Signal {
      std::promise<void>& p;
      ~Signal() { p.set_value(); }
    } signal{thrown};
    throw platform::IOException("worker failed");
  });
  // This only shows that the task is unwinding; its error may not be logged yet, hence the wait
  // for the thread count.
  done.get();
  // The failure is logged on the pool thread before the count goes down.
  while (LoopManager::numThread() != 0) std::this_thread::yield();
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].rfind("[Error](09:05:03:7)-worker failed\n", 0), 0u) << Errors()[0];
}

TEST_F(FreshLoop, LoopReadsTheClockOncePerTick) {
  // A value the tick cannot produce, so a callback that never ran would fail the check.
  float seen = -1;
  LoopManager::AddToFrame("clock", MakeCallback("kova.Test", "clock", [&seen] { seen = LoopManager::now(); }));
  Tick(7.25f);
  EXPECT_EQ(seen, 7.25f);
}

}  // namespace
}  // namespace kova
