// One engine frame of a horizontal CLoopList (a 700 x 100 view, 100-wide items, no gaps) while
// it scrolls 600 frames, for a ring of 100 items and one of 100,000: steadily (37 units a frame)
// and by a fling of three pitches a frame. The 100-item ring is the baseline: the goal is the
// long ring within 1.1x of it per frame. The counter `renders` is the number of renders in use
// at the end (always DrawCount: 9).
// Reported in microseconds per frame.
#include <benchmark/benchmark.h>

#include "platform/app.h"
#include "platform/engine.h"
#include "platform/platform.h"
#include "platform/ui.h"
#include "bench/uikit_bench_scene.h"
#include "uikit/uikit.h"

namespace {

using namespace kova::platform;
using kova::CBaseRender;
using kova::bench::MakeRect;
using kova::CLoopList;

CLoopList* MakeRing(int count) {
  RectTransform* root = kova::bench::MakeRoot();
  RectTransform* view = MakeRect("Loop", root, {700, 100});
  view->gameObject()->SetActive(false);
  auto* mask = view->gameObject()->AddComponent<RectMask2D>();
  RectTransform* viewport = MakeRect("Viewport", view, {700, 100});
  auto* loop = view->gameObject()->AddComponent<CLoopList>();
  loop->SetContent(MakeRect("Content", viewport, {10, 10}));
  loop->SetViewport(viewport);
  loop->SetVertical(false);
  loop->SetInertia(false);
  loop->mask = mask;
  loop->renderPrefab = kova::bench::MakeItemTemplate("Item", {100, 100});
  view->gameObject()->SetActive(true);
  Value::List data(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) data[static_cast<std::size_t>(i)] = Value(i);
  loop->SetDataProvider(std::move(data));
  Engine::Current().Tick(1.0 / 60);
  Engine::Current().Tick(1.0 / 60);
  return loop;
}

void Scroll(benchmark::State& state, float stepPerFrame) {
  kova::bench::RegisterLayerTypes();
  Engine engine;
  CLoopList* loop = MakeRing(static_cast<int>(state.range(0)));
  float x = 0;
  for (auto _ : state) {
    for (int frame = 0; frame < 600; ++frame) {
      x -= stepPerFrame;
      loop->content()->SetAnchoredPosition({x, 0});
      engine.Tick(1.0 / 60);
    }
  }
  state.counters["renders"] = static_cast<double>(loop->DrawingRenders().size());
  state.counters["frame_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * 600,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void SteadyScroll(benchmark::State& state) { Scroll(state, 37); }
void FlingThreePitches(benchmark::State& state) { Scroll(state, 300); }
BENCHMARK(SteadyScroll)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(FlingThreePitches)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
