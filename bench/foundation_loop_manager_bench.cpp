// LoopManager.Loop with many per-frame callbacks, per callback, against calling the same
// callbacks from a plain vector of std::function; and RunOnMainThread from 8 producer threads
// against a std::mutex + std::deque queue.
#include <benchmark/benchmark.h>

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "foundation/callback.h"
#include "foundation/loop_manager.h"

namespace {

using kova::LoopManager;

std::uint64_t gCounter = 0;

// Setup for one run, outside the measured time. It clears what an earlier run registered, then
// adds range(0) callbacks, each under its own key from 0 upwards.
void RegisterCallbacks(const benchmark::State& state) {
  LoopManager::Dispose();
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    LoopManager::AddToFrame(kova::Key(static_cast<std::int32_t>(i)),
                            kova::MakeCallback("kova.Bench", "Update", [] { ++gCounter; }));
  }
  // Without this call the first timed Loop would also pay for the registrations.
  LoopManager::Loop();  // applies the pending registrations
}

void Unregister(const benchmark::State&) { LoopManager::Dispose(); }

void BM_LoopPerFrameCallbacks(benchmark::State& state) {
  for (auto _ : state) LoopManager::Loop();
  benchmark::DoNotOptimize(gCounter);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // The rate is callbacks per second and kInvert turns it into seconds per callback. For example,
  // 1,000 iterations over 1,000 callbacks in 5 ms give 200 million per second, inverted to 5e-9,
  // which is printed as 5n.
  state.counters["ns/callback"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoopPerFrameCallbacks)->Setup(RegisterCallbacks)->Teardown(Unregister)->Arg(10)->Arg(1000)->Arg(100000);

void BM_BaselineFunctionVector(benchmark::State& state) {
  std::vector<std::function<void()>> callbacks;
  for (std::int64_t i = 0; i < state.range(0); ++i) callbacks.emplace_back([] { ++gCounter; });
  for (auto _ : state) {
    for (auto& callback : callbacks) callback();
  }
  benchmark::DoNotOptimize(gCounter);
  state.counters["ns/callback"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BaselineFunctionVector)->Arg(10)->Arg(1000)->Arg(100000);

// Each of the 8 threads posts one action per iteration; the queue is emptied after the run.
void DropQueued(const benchmark::State&) { LoopManager::DisposeMainActions(); }

void BM_RunOnMainThread(benchmark::State& state) {
  for (auto _ : state) LoopManager::RunOnMainThread([] { ++gCounter; });
}
// The count is fixed because nothing empties the queue while the threads post: 200,000 iterations
// on each of 8 threads make 1.6 million actions per run. Wall-clock time is used so that waiting
// between threads shows in the result.
BENCHMARK(BM_RunOnMainThread)->Setup(DropQueued)->Teardown(DropQueued)->Threads(8)->Iterations(200000)->UseRealTime();

std::mutex gBaselineLock;
std::deque<std::function<void()>> gBaselineQueue;

void DropBaseline(const benchmark::State&) {
  std::lock_guard guard(gBaselineLock);
  // The queued actions are destroyed without being called, so this baseline never touches
  // gCounter.
  gBaselineQueue.clear();
}

void BM_BaselineMutexDeque(benchmark::State& state) {
  for (auto _ : state) {
    // Built before the lock is taken, so the threads contend only for the push itself.
    std::function<void()> action = [] { ++gCounter; };
    std::lock_guard guard(gBaselineLock);
    gBaselineQueue.push_back(std::move(action));
  }
}
BENCHMARK(BM_BaselineMutexDeque)->Setup(DropBaseline)->Teardown(DropBaseline)->Threads(8)->Iterations(200000)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
