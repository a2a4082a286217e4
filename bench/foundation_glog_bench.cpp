// A log call that every sink rejects, against the least such a check can cost (one relaxed
// load and a mask test). Allocations per call are counted by a replaced operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "foundation/glog.h"
#include "platform/app.h"

namespace {

// Per thread, so that the benchmark's own thread start-up is not counted.
thread_local std::size_t tAllocations = 0;

}  // namespace

// The replacements pair malloc with free; GCC cannot see that they replace the global pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++tAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void RejectingSinks(const benchmark::State&) {
  // A release build outside the editor: file 94, crash report 88, nothing else.
  kova::platform::Application::SetPlatform(kova::platform::PlatformKind::IOS);
  kova::GLog::SetConfigSource({[] { return false; }, {}, {}});
  kova::GLog::InitLog();
}

void BM_GLogRejectedByEverySink(benchmark::State& state) {
  const std::size_t before = tAllocations;
  for (auto _ : state) {
    kova::GLog::LuaPrint("a script line nobody takes", false);
  }
  state.counters["allocs/call"] =
      benchmark::Counter(static_cast<double>(tAllocations - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GLogRejectedByEverySink)->Setup(RejectingSinks)->ThreadRange(1, 8);

void BM_BaselineMaskCheck(benchmark::State& state) {
  static std::atomic<std::int32_t> mask{94};
  for (auto _ : state) {
    const std::int32_t level = 32;
    const bool takes = (mask.load(std::memory_order_relaxed) & level) == level;
    benchmark::DoNotOptimize(takes);
  }
}
BENCHMARK(BM_BaselineMaskCheck)->ThreadRange(1, 8);

}  // namespace

BENCHMARK_MAIN();
