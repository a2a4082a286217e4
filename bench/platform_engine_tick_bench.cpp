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
  void Update() override {}
};

void BM_EngineTick(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < kComponents; ++i) GameObject::Create("idle")->AddComponent<Idle>();
  engine.Tick(1.0 / 60);  // Start runs once
  for (auto _ : state) engine.Tick(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_EngineTick);

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
};
// Kept out of line and its objects opaque, so the loop stays a loop of real virtual calls.
struct PlainIdle : PlainBase {
  [[gnu::noinline]] void Update() override {}
};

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
