// The thick outline on a 500-glyph text mesh (2,000 vertices, 3,000 stream entries) at pxNum 1
// to 3, against copying its result with memcpy (the least any effect writing that many
// vertices does). Goal: within 4x; after the first rebuild no list is allocated (the pool's
// lists keep their capacity).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/uikit_bench_scene.h"
#include "uikit/texteffects/c_outline.h"

namespace {

using namespace kova::platform;

VertexHelper GlyphMesh() {
  VertexHelper vh;
  for (int g = 0; g < 500; ++g) {
    const float x = static_cast<float>(g % 50) * 12, y = static_cast<float>(g / 50) * -20;
    const int first = vh.currentVertCount();
    vh.AddVert({x, y, 0}, {255, 255, 255, 255}, {0, 1});
    vh.AddVert({x + 10, y, 0}, {255, 255, 255, 255}, {1, 1});
    vh.AddVert({x + 10, y - 16, 0}, {255, 255, 255, 255}, {1, 0});
    vh.AddVert({x, y - 16, 0}, {255, 255, 255, 255}, {0, 0});
    vh.AddTriangle(first, first + 1, first + 2);
    vh.AddTriangle(first + 2, first + 3, first);
  }
  return vh;
}

void Outline(benchmark::State& state) {
  kova::bench::RegisterLayerTypes();
  Engine engine;
  auto* outline = kova::bench::MakeRect("Text", kova::bench::MakeRoot(), {600, 200})
                      ->gameObject()
                      ->AddComponent<kova::COutline>();
  outline->pxNum = static_cast<int>(state.range(0));
  const VertexHelper source = GlyphMesh();
  VertexHelper vh = source;
  outline->ModifyMesh(vh);  // warm-up: the pool's list grows once
  for (auto _ : state) {
    vh = source;
    outline->ModifyMesh(vh);
    benchmark::DoNotOptimize(vh.currentVertCount());
  }
  state.counters["vertices"] = vh.currentVertCount();
}
BENCHMARK(Outline)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// Copying as many vertices as the outline writes.
void MemcpyOfTheResult(benchmark::State& state) {
  std::size_t entries = 3000;
  for (int p = 0; p < state.range(0); ++p) entries *= 5;
  std::vector<UIVertex> from(entries), to(entries);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), entries * sizeof(UIVertex));
    benchmark::DoNotOptimize(to.data());
  }
  state.counters["vertices"] = static_cast<double>(entries);
}
BENCHMARK(MemcpyOfTheResult)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
