// Destroying scene objects at growing sizes: root objects destroyed one at a time, the children
// of one parent cleared one at a time (a list's rows), and engine teardown with every object
// still alive. Items are objects, so items/s compares the per-object cost across sizes; the goal
// is the largest size within 1.5x of the smallest. The baseline creates and frees the same
// number of plain heap objects linked in a std::list, to show what one object costs at least.
#include <benchmark/benchmark.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace {

using namespace kova::platform;

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Times `destroy` over what `build` made in a fresh engine; the engine's teardown is left out.
template <class Build, class Destroy>
void RunDestroys(benchmark::State& state, Build build, Destroy destroy) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    auto made = build(count);
    state.ResumeTiming();
    destroy(made);
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_DestroyRootsOneAtATime(benchmark::State& state) {
  RunDestroys(
      state,
      [](int count) {
        std::vector<GameObject*> roots;
        roots.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) roots.push_back(GameObject::Create("root"));
        return roots;
      },
      [](const std::vector<GameObject*>& roots) {
        for (GameObject* root : roots) Object::DestroyImmediate(root);
      });
}
BENCHMARK(BM_DestroyRootsOneAtATime)->Apply(Sizes);

void BM_ClearChildrenOneAtATime(benchmark::State& state) {
  RunDestroys(
      state,
      [](int count) {
        Transform* content = GameObject::Create("content")->transform();
        for (int i = 0; i < count; ++i) GameObject::Create("row")->transform()->SetParent(content, false);
        return content;
      },
      [](Transform* content) {
        while (content->childCount() > 0) Object::DestroyImmediate(content->GetChild(0)->gameObject());
      });
}
BENCHMARK(BM_ClearChildrenOneAtATime)->Apply(Sizes);

void BM_Teardown(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    // Roots with one child each: both sibling lists and the subtree walk take part.
    for (int i = 0; i < count / 2; ++i) {
      Transform* root = GameObject::Create("root")->transform();
      GameObject::Create("child")->transform()->SetParent(root, false);
    }
    state.ResumeTiming();
    engine.reset();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Teardown)->Apply(Sizes);
BENCHMARK(BM_Teardown)->Arg(1000000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

struct PlainObject {
  std::string name = "root";
  int id = 0;
};

void BM_BaselinePlainObjects(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::list<std::unique_ptr<PlainObject>> objects;
    for (int i = 0; i < count; ++i) objects.push_back(std::make_unique<PlainObject>());
    while (!objects.empty()) objects.pop_front();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BaselinePlainObjects)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
