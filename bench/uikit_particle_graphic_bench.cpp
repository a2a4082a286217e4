// The particle graphic's mesh (a full rebuild: population and the graphic's mesh filled) for
// 1,000 and 10,000 live particles, every other one rotated, against writing as many quads into
// a vertex helper and filling a mesh from it. Goal: within 3x; no allocation after frame 1
// (heap allocations per frame counted by this program's operator new).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <new>

#include "bench/uikit_bench_scene.h"
#include "platform/render.h"
#include "uikit/graphics/c_particle_graphic.h"

namespace {

std::size_t gAllocations = 0;  // main thread only, like the rebuilds it counts

}  // namespace

// The replacements pair malloc with free; GCC cannot see that they replace the global pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace kova::platform;

// A still system (no emission of its own) holding `count` particles spread over the graphic.
ParticleSystem* FillSystem(GameObject* object, int count) {
  auto* system = object->AddComponent<ParticleSystem>();
  system->emission.enabled = false;
  system->main.maxParticles = count;
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = {static_cast<float>(i % 100) * 6 - 300, static_cast<float>(i / 100 % 100) * 6 - 300, 0};
    p.startSize = 8;
    p.rotation = i % 2 == 0 ? 0 : static_cast<float>(i % 360);
    p.remainingLifetime = p.startLifetime = 1000;
    system->Emit(p);
  }
  return system;
}

void ParticleMesh(benchmark::State& state) {
  kova::bench::RegisterLayerTypes();
  Engine engine;
  GameObject* object = kova::bench::MakeRect("Fx", kova::bench::MakeRoot(), {600, 600})->gameObject();
  object->SetActive(false);
  const int count = static_cast<int>(state.range(0));
  FillSystem(object, count);
  auto* material = Object::Create<Material>(Shader::Find("Particles/Additive"));
  material->SetMainTexture(Object::Create<Texture2D>(8, 8));
  object->AddComponent<ParticleSystemRenderer>()->SetSharedMaterial(material);
  auto* graphic = object->AddComponent<kova::CParticleGraphic>();
  object->SetActive(true);
  graphic->Rebuild();  // frame 1: the buffers grow to the mesh's size
  const std::size_t before = gAllocations;
  for (auto _ : state) {
    graphic->Rebuild();
    benchmark::DoNotOptimize(graphic->mesh().vertices.data());
  }
  const std::size_t allocations = gAllocations - before;  // before the counters' own
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["vertices"] = static_cast<double>(graphic->mesh().vertices.size());
}
BENCHMARK(ParticleMesh)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same number of quads, made beforehand, written into a reused vertex helper and a mesh.
void QuadsIntoAVertexHelper(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::array<UIVertex, 4> quad;
  for (int c = 0; c < 4; ++c) {
    quad[static_cast<std::size_t>(c)].position = {static_cast<float>(c & 1) * 8, static_cast<float>(c >> 1) * 8, 0};
  }
  VertexHelper vh;
  UIMesh mesh;
  for (auto _ : state) {
    vh.Clear();
    for (int i = 0; i < count; ++i) vh.AddUIVertexQuad(quad);
    vh.FillMesh(mesh);
    benchmark::DoNotOptimize(mesh.vertices.data());
  }
  state.counters["vertices"] = static_cast<double>(mesh.vertices.size());
}
BENCHMARK(QuadsIntoAVertexHelper)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
