// A UI ray cast through 2,000 graphics in 20 overlay canvases (100 each, under a panel), per
// query, against the baseline of a plain loop of rect-contains checks over the same 2,000
// screen rects.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/app.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace {

using namespace kova::platform;

constexpr int kCanvases = 20;
constexpr int kPerCanvas = 100;
// Queries cycle through these points, so query 64 uses point 0 again.
constexpr int kPoints = 64;

// A fixed spread of rects and query points over a 1334 x 750 screen.
struct Scene {
  // Stored canvas by canvas: graphic 7 of canvas 3 is entry 3 * 100 + 7 = 307.
  std::vector<Rect> screenRects;
  std::vector<Vector2> points;

  Scene() {
    // The fixed seed gives both benchmarks identical rects and points, which keeps their
    // hits/query comparable.
    unsigned seed = 12345;
    // Unsigned arithmetic wraps by definition. The result lies from 0 up to, but not including,
    // range: a remainder of 5000 with range 160 gives 80.
    auto next = [&seed](float range) {
      seed = seed * 1103515245u + 12345u;
      return static_cast<float>((seed >> 8) % 10000) / 10000.0f * range;
    };
    for (int i = 0; i < kCanvases * kPerCanvas; ++i) {
      const float w = 40 + next(160), h = 30 + next(90);
      // Subtracting the size from the range keeps each rect on the screen. Braced initialisers are
      // evaluated left to right, so x is drawn before y.
      screenRects.push_back({next(1334 - w), next(750 - h), w, h});
    }
    for (int i = 0; i < kPoints; ++i) points.push_back({next(1334), next(750)});
  }
};

void BuildCanvases(const Scene& scene) {
  for (int c = 0; c < kCanvases; ++c) {
    GameObject* canvasObject = GameObject::Create("Canvas");
    auto* root = canvasObject->AddComponent<RectTransform>();
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetSortingOrder(c);
    canvasObject->AddComponent<GraphicRaycaster>();
    auto* panel = GameObject::Create("Panel")->AddComponent<RectTransform>();
    panel->SetParent(root, false);
    panel->SetAnchorMin({0, 0});
    panel->SetAnchorMax({1, 1});
    panel->SetSizeDelta({0, 0});
    for (int i = 0; i < kPerCanvas; ++i) {
      const Rect& r = scene.screenRects[static_cast<std::size_t>(c * kPerCanvas + i)];
      auto* rect = GameObject::Create("Graphic")->AddComponent<RectTransform>();
      rect->SetParent(panel, false);
      // With anchors and pivot at the parent's lower-left corner, the anchored position is the
      // rect's own corner, so the stored screen coordinates can be used unchanged under the
      // full-screen panel.
      rect->SetAnchorMin({0, 0});
      rect->SetAnchorMax({0, 0});
      rect->SetPivot({0, 0});
      rect->SetSizeDelta(r.size());
      rect->SetAnchoredPosition({r.x, r.y});
      rect->gameObject()->AddComponent<Image>();
    }
  }
}

void BM_GraphicRaycastAll(benchmark::State& state) {
  Screen::SetSize(1334, 750);
  const Scene scene;
  Engine engine;
  BuildCanvases(scene);
  // One frame runs on the finished tree before timing starts.
  engine.Tick(1.0 / 60);
  std::vector<RaycastResult> results;
  std::size_t hits = 0, i = 0;
  for (auto _ : state) {
    BaseRaycaster::RaycastAll(scene.points[i++ % kPoints], results);
    hits += results.size();
  }
  benchmark::DoNotOptimize(hits);
  // An average over all queries; it can differ slightly between the benchmarks when their
  // iteration counts stop at different places in the 64 points.
  state.counters["hits/query"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GraphicRaycastAll);

void BM_BaselineRectContains(benchmark::State& state) {
  const Scene scene;
  std::size_t hits = 0, i = 0;
  for (auto _ : state) {
    const Vector2 p = scene.points[i++ % kPoints];
    // Tests all 2,000 rects without stopping at a hit, and does no sorting or result building.
    for (const Rect& r : scene.screenRects) hits += r.Contains(p) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits/query"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BaselineRectContains);

}  // namespace

BENCHMARK_MAIN();
