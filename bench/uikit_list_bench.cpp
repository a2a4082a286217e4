// One engine frame of a CList under a rect mask while it scrolls (the content moves 37 units a
// frame, back and forth over the whole list), for a list of 100 items and one of 100,000: the
// list's redraw of the row that enters, the clip pass and the render step. The 100-item list
// is the baseline: the goal is the long list within 1.1x of it per frame. The counter
// `renders` is the number of item renders alive at the end (the items that fit plus a row).
// Reported in microseconds per frame; each run steps 600 frames.
#include <benchmark/benchmark.h>

#include <algorithm>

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
using kova::CList;

// A 300 x 500 vertical list of `count` 100-high items 10 apart, drawn once.
CList* MakeList(int count) {
  RectTransform* root = kova::bench::MakeRoot();
  RectTransform* view = MakeRect("List", root, {300, 500});
  view->gameObject()->SetActive(false);
  auto* mask = view->gameObject()->AddComponent<RectMask2D>();
  auto* list = view->gameObject()->AddComponent<CList>();
  list->SetContent(MakeRect("Content", view, {10, 10}));
  list->SetHorizontal(false);
  list->SetInertia(false);
  list->mask = mask;
  list->columns = 1;
  list->pad = {0, 10};
  list->renderPrefab = kova::bench::MakeItemTemplate("Item", {300, 100});
  view->gameObject()->SetActive(true);
  Value::List data(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) data[static_cast<std::size_t>(i)] = Value(i);
  list->SetDataProvider(std::move(data));
  Engine::Current().Tick(1.0 / 60);
  Engine::Current().Tick(1.0 / 60);
  return list;
}

void ScrollFrames(benchmark::State& state) {
  kova::bench::RegisterLayerTypes();
  Engine engine;
  CList* list = MakeList(static_cast<int>(state.range(0)));
  const float range = std::max(0.0f, list->content()->rect().height - 500);
  float y = 0;
  float step = 37;
  for (auto _ : state) {
    for (int frame = 0; frame < 600; ++frame) {
      if (y + step > range || y + step < 0) step = -step;
      y += step;
      list->ScrollTo({0, y}, false);
      engine.Tick(1.0 / 60);
    }
  }
  state.counters["renders"] = static_cast<double>(list->DrawingRenders().size());
  state.counters["frame_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * 600,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ScrollFrames)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
