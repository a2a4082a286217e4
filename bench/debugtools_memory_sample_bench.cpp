// The memory monitor's sample over 100,000 live objects of mixed kinds (scene objects with their
// transforms, textures, text assets, meshes, audio clips): MemoryRecord::Sample and its object
// walk alone, against a per-kind registry (one vector per kind, made beforehand) walked with the
// same eleven per-kind sums (target: Sample at most 2x the registry). The C allocator's and the
// Lua heap's counters are timed apart.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "debugtools/memory/memory_record.h"
#include "platform/bundles/audio_clip.h"
#include "platform/engine.h"
#include "platform/lua/lua_state.h"
#include "platform/memory.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace {

using namespace kova::platform;

class Host final : public Behaviour {};

// One engine with the objects, made once.
struct Scene {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::array<std::vector<Object*>, kMemoryKindCount> byKind;
  kova::MemoryRecord* record = nullptr;

  void Keep(Object* object, MemoryKind kind) { byKind[static_cast<std::size_t>(kind)].push_back(object); }

  Scene() {
    for (int i = 0; i < 30000; ++i) {
      GameObject* go = GameObject::Create("Node");
      Keep(go, MemoryKind::GameObject);
      Keep(go->transform(), MemoryKind::Component);
    }
    for (int i = 0; i < 20000; ++i) {
      Keep(Object::Create<Texture2D>(2, 2, std::vector<Color32>(4)), MemoryKind::Texture2D);
    }
    for (int i = 0; i < 10000; ++i) {
      Keep(Object::Create<TextAsset>("Text", std::vector<std::uint8_t>(64)), MemoryKind::TextAsset);
    }
    for (int i = 0; i < 5000; ++i) Keep(Object::Create<Mesh>("Mesh"), MemoryKind::Mesh);
    for (int i = 0; i < 5000; ++i) Keep(Object::Create<AudioClip>("Clip", 1.0), MemoryKind::AudioClip);
    record = GameObject::Create("Monitor")->AddComponent<kova::MemoryRecord>();
    record->SetEnabled(false);
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

// The registry's size of an object of a known kind: the same rules as the monitor's.
std::int64_t RegistrySize(const Object* object, MemoryKind kind) {
  switch (kind) {
    case MemoryKind::Texture2D:
      return static_cast<std::int64_t>(static_cast<const Texture2D*>(object)->texels().size() * sizeof(Color32));
    case MemoryKind::TextAsset: return static_cast<std::int64_t>(static_cast<const TextAsset*>(object)->bytes().size());
    case MemoryKind::Mesh: return sizeof(Mesh);
    case MemoryKind::GameObject: return sizeof(GameObject);
    case MemoryKind::AudioClip: return sizeof(AudioClip);
    default: return sizeof(Component);
  }
}

void BM_MemoryRecordSample(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    scene.record->Sample();
    benchmark::DoNotOptimize(scene.record->_textureNum);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_MemoryRecordSample)->Unit(benchmark::kMillisecond);

void BM_LiveObjectWalk(benchmark::State& state) {
  TheScene();
  for (auto _ : state) benchmark::DoNotOptimize(Memory::TotalsByKind());
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_LiveObjectWalk)->Unit(benchmark::kMillisecond);

void BM_PerKindRegistryBaseline(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    std::array<KindTotals, kMemoryKindCount> totals{};
    for (std::size_t k = 0; k < kMemoryKindCount; ++k) {
      for (const Object* object : scene.byKind[k]) {
        if (!object->IsAlive()) continue;
        ++totals[k].count;
        totals[k].bytes += RegistrySize(object, static_cast<MemoryKind>(k));
      }
    }
    benchmark::DoNotOptimize(totals);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_PerKindRegistryBaseline)->Unit(benchmark::kMillisecond);

void BM_AllocatorCounters(benchmark::State& state) {
  TheScene();
  for (auto _ : state) {
    MemoryCounters counters;
    Memory::ReadAllocator(counters);
    benchmark::DoNotOptimize(counters);
  }
}
BENCHMARK(BM_AllocatorCounters);

void BM_LuaCounters(benchmark::State& state) {
  TheScene();
  LuaState lua;
  lua.DoString("t = {} for i = 1, 100000 do t[i] = tostring(i) end");
  for (auto _ : state) {
    MemoryCounters counters;
    Memory::ReadManagedHeap(counters);
    benchmark::DoNotOptimize(counters);
  }
}
BENCHMARK(BM_LuaCounters);

}  // namespace

BENCHMARK_MAIN();
