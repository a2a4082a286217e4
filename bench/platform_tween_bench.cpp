// 10,000 running float tweens (default ease, endless loops), one engine frame each iteration:
// time per tween per frame, against the baseline of a plain loop that evaluates the same ease
// into 10,000 floats. The engine frame has no components, so it is almost all Tweens step.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine.h"
#include "platform/tween.h"

namespace {

using namespace kova::platform;

constexpr int kTweens = 10000;
constexpr double kFrame = 1.0 / 60;

void PerTween(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kTweens);
  state.counters["per_tween"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TweenFrame(benchmark::State& state) {
  Engine engine;
  std::vector<float> values(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[i];
    // Durations spread so the tweens sit at different points of their loops.
    Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1, 1 + (i % 100) * 0.01f).SetLoops(-1);
  }
  engine.Tick(kFrame);  // every tween has started
  for (auto _ : state) {
    engine.Tick(kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  PerTween(state);
}
BENCHMARK(BM_TweenFrame);

void BM_BaselineEaseLoop(benchmark::State& state) {
  std::vector<float> values(kTweens), positions(kTweens), durations(kTweens);
  for (int i = 0; i < kTweens; ++i) durations[i] = 1 + (i % 100) * 0.01f;
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) {
      float& p = positions[i];
      p += static_cast<float>(kFrame);
      if (p >= durations[i]) p -= durations[i];
      values[i] = 0 + 1 * Evaluate(kDefaultEase, p, durations[i]);
    }
    benchmark::DoNotOptimize(values.data());
  }
  PerTween(state);
}
BENCHMARK(BM_BaselineEaseLoop);

}  // namespace

BENCHMARK_MAIN();
