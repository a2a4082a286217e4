// One engine frame over 10,000 components with an empty Update, per component, against the
// baseline of a plain loop of virtual calls over a vector.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine.h"

namespace {

constexpr int kComponents = 10000;

using namespace kova::platform;

struct Idle : Behaviour {
 protected:
  void Update() override { benchmark::ClobberMemory(); }  // the same body as the baseline's
};

void BM_EngineTick(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < kComponents; ++i) GameObject::Create("idle")->AddComponent<Idle>();
  engine.Tick(1.0 / 60);  // Start runs once
  for (auto _ : state) engine.Tick(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_EngineTick);

}  // namespace

// Outside the anonymous namespace, and with a body the compiler must keep: otherwise it sees the
// one override, makes the call direct and drops it as empty, and the baseline calls nothing.
namespace engine_tick_baseline {

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
};
struct PlainIdle : PlainBase {
  [[gnu::noinline]] void Update() override { benchmark::ClobberMemory(); }
};

}  // namespace engine_tick_baseline

namespace {

using engine_tick_baseline::PlainBase;
using engine_tick_baseline::PlainIdle;

void BM_BaselineVirtualCalls(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> objects;
  for (int i = 0; i < kComponents; ++i) objects.push_back(std::make_unique<PlainIdle>());
  for (auto _ : state) {
    for (auto& object : objects) {
      PlainBase* p = object.get();
      benchmark::DoNotOptimize(p);
      p->Update();
    }
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_BaselineVirtualCalls);

}  // namespace

BENCHMARK_MAIN();
