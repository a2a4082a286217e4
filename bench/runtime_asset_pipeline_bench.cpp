// The asset pipeline and cache against plain baselines in the same run:
// - a cached hit (MassLoader::Load on a cached bundle) against an unordered_map lookup of the
//   same name plus the same bundle-name computation;
// - an uncached 5-deep dependency chain through an instant fake loader, against the same chain
//   walked by a plain recursive loop calling the same fake load;
// - GetDepends over a 5,000-bundle manifest, cold against a plain depth-first walk of the same
//   graph, and memoised against an unordered_map lookup;
// - the 4-second release check over 10,000 handles against one pass over a plain vector of the
//   same release times with the same lock lookup per handle.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/system_config.h"
#include "platform/engine.h"
#include "runtime/assets/asset_vo.h"
#include "runtime/assets/load_data_pool.h"
#include "runtime/assets/loader_config_manager.h"
#include "runtime/assets/loader_util.h"
#include "runtime/assets/mass_loader.h"
#include "runtime/assets/memory_dispose.h"
#include "runtime/assets/res_pool.h"

namespace {

using namespace kova;

int gCalls = 0;

platform::Engine& TheEngine() {
  static platform::Engine engine;
  return engine;
}

// ---- cached hit ----

void BM_CachedHit(benchmark::State& state) {
  TheEngine();
  ResPool::Destroy();
  ResPool::GetAssetVOAutoCreate("ui/panel/main.ab");
  const AssetCallback callback = [](const AssetVOPtr&) { ++gCalls; };
  for (auto _ : state) {
    MassLoader::Load("UI/Panel/Main", ResType::UI, 100, callback, LoadType::Async, nullptr);
  }
  benchmark::DoNotOptimize(gCalls);
  ResPool::Destroy();
}
BENCHMARK(BM_CachedHit);

void BM_BaselineMapLookupWithName(benchmark::State& state) {
  std::unordered_map<std::string, AssetVOPtr> cache{{"ui/panel/main.ab", std::make_shared<AssetVO>()}};
  const AssetCallback callback = [](const AssetVOPtr&) { ++gCalls; };
  for (auto _ : state) {
    auto found = cache.find(LoaderUtil::GetABName("UI/Panel/Main"));
    if (found != cache.end()) callback(found->second);
  }
  benchmark::DoNotOptimize(gCalls);
}
BENCHMARK(BM_BaselineMapLookupWithName);

// ---- uncached chain ----

// Completes every load at once with one handle that never enters the cache, so every request
// walks its whole chain again.
class InstantLoader : public ILoader {
 public:
  void Load(const LoadDataVOPtr& vo, const Complete& complete, const LoadError&) override { complete(vo, handle_); }
  void Dispose() override {}
  bool inUse() const override { return false; }
  void SetinUse(bool) override {}

 private:
  AssetVOPtr handle_ = std::make_shared<AssetVO>();
};

const char* const kChain = R"({"c0.ab": ["c1.ab"], "c1.ab": ["c2.ab"], "c2.ab": ["c3.ab"], "c3.ab": ["c4.ab"]})";

void BM_UncachedChain(benchmark::State& state) {
  TheEngine();
  ResPool::Destroy();
  LoaderConfigManager::Reset();
  LoaderConfigManager::OnCompleteLoad(kChain);
  MassLoader::SetLoader(std::make_unique<InstantLoader>());
  const AssetCallback callback = [](const AssetVOPtr&) { ++gCalls; };
  for (auto _ : state) MassLoader::Load("c0", ResType::UI, 100, callback, LoadType::Sync, nullptr);
  state.SetItemsProcessed(state.iterations());
  MassLoader::Reset();
  LoadDataPool::Dispose();
  ResPool::Destroy();
  LoaderConfigManager::Reset();
}
BENCHMARK(BM_UncachedChain);

void BM_BaselineRecursiveChain(benchmark::State& state) {
  const std::unordered_map<std::string, std::vector<std::string>> graph{
      {"c0.ab", {"c1.ab"}}, {"c1.ab", {"c2.ab"}}, {"c2.ab", {"c3.ab"}}, {"c3.ab", {"c4.ab"}}};
  const AssetVOPtr handle = std::make_shared<AssetVO>();
  const AssetCallback callback = [](const AssetVOPtr&) { ++gCalls; };
  const std::function<void(const std::string&, const AssetCallback*)> walk = [&](const std::string& name,
                                                                                 const AssetCallback* done) {
    if (auto found = graph.find(name); found != graph.end()) {
      for (const auto& dep : found->second) walk(dep, nullptr);
    }
    if (done != nullptr) (*done)(handle);
  };
  for (auto _ : state) walk(LoaderUtil::GetABName("c0"), &callback);
  state.SetItemsProcessed(state.iterations());
  benchmark::DoNotOptimize(gCalls);
}
BENCHMARK(BM_BaselineRecursiveChain);

// ---- dependency lists of a 5,000-bundle manifest ----

constexpr int kBundles = 5000;

std::string Name(int i) { return "b" + std::to_string(i) + ".ab"; }

// A tree: bundle i depends on 2i+1 and 2i+2.
std::unordered_map<std::string, std::vector<std::string>> Graph() {
  std::unordered_map<std::string, std::vector<std::string>> graph;
  for (int i = 0; i < kBundles; ++i) {
    std::vector<std::string> deps;
    for (int child : {2 * i + 1, 2 * i + 2}) {
      if (child < kBundles) deps.push_back(Name(child));
    }
    graph[Name(i)] = deps;
  }
  return graph;
}

std::string Manifest() {
  std::string text = "{";
  for (const auto& [name, deps] : Graph()) {
    if (text.size() > 1) text += ",";
    text += "\"" + name + "\": [";
    for (std::size_t k = 0; k < deps.size(); ++k) text += (k ? ",\"" : "\"") + deps[k] + "\"";
    text += "]";
  }
  return text + "}";
}

void BM_GetDependsCold(benchmark::State& state) {
  const std::string manifest = Manifest();
  std::size_t total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    LoaderConfigManager::Reset();
    LoaderConfigManager::OnCompleteLoad(manifest);
    state.ResumeTiming();
    for (int i = 0; i < kBundles; ++i) total += LoaderConfigManager::GetDepends(Name(i), false).size();
  }
  benchmark::DoNotOptimize(total);
  LoaderConfigManager::Reset();
}
BENCHMARK(BM_GetDependsCold)->Unit(benchmark::kMillisecond);

void Dfs(const std::unordered_map<std::string, std::vector<std::string>>& graph, const std::string& name,
         std::unordered_set<std::string>& seen, std::vector<std::string>& out) {
  for (const auto& dep : graph.at(name)) {
    if (seen.insert(dep).second) {
      Dfs(graph, dep, seen, out);
      out.push_back(dep);
    }
  }
}

void BM_BaselineDepthFirstWalk(benchmark::State& state) {
  const auto graph = Graph();
  std::size_t total = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBundles; ++i) {
      std::unordered_set<std::string> seen;
      std::vector<std::string> out;
      Dfs(graph, Name(i), seen, out);
      total += out.size();
    }
  }
  benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_BaselineDepthFirstWalk)->Unit(benchmark::kMillisecond);

void BM_GetDependsMemoised(benchmark::State& state) {
  LoaderConfigManager::Reset();
  LoaderConfigManager::OnCompleteLoad(Manifest());
  const std::string name = Name(7);
  LoaderConfigManager::GetDepends(name, false);
  std::size_t total = 0;
  for (auto _ : state) total += LoaderConfigManager::GetDepends(name, false).size();
  benchmark::DoNotOptimize(total);
  LoaderConfigManager::Reset();
}
BENCHMARK(BM_GetDependsMemoised);

void BM_BaselineMapLookup(benchmark::State& state) {
  const auto graph = Graph();
  const std::string name = Name(7);
  std::size_t total = 0;
  for (auto _ : state) total += graph.find(name)->second.size();
  benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_BaselineMapLookup);

// ---- the release check ----

constexpr int kHandles = 10000;
constexpr int kLocks = 100;  // names of loading chains, none of them a cached handle

void BM_ReleaseCheck(benchmark::State& state) {
  TheEngine();
  ResPool::Destroy();
  TheEngine().SetTime(100);
  for (int i = 0; i < kHandles; ++i) {
    AssetVOPtr vo = ResPool::GetAssetVOAutoCreate(Name(i));
    vo->SetresType(ResType::UI);
    vo->AddRef();
    vo->SubRef();  // unreferenced, its clock just started: every handle reaches the lock test
  }
  for (int i = 0; i < kLocks; ++i) ResPool::LockAsset("locked" + std::to_string(i) + ".ab");
  for (auto _ : state) MemoryDispose::LoopCheckNormal();
  state.SetItemsProcessed(state.iterations() * kHandles);
  ResPool::Destroy();
  LoaderConfigManager::Reset();
}
BENCHMARK(BM_ReleaseCheck);

void BM_BaselineReleaseTimes(benchmark::State& state) {
  struct Entry {
    std::string name;
    int refCount;
    int releaseTime;
    int delay;
  };
  std::vector<Entry> entries;
  std::unordered_map<std::string, int> locks;
  for (int i = 0; i < kHandles; ++i) entries.push_back({Name(i), 0, 100, 4});
  for (int i = 0; i < kLocks; ++i) locks["locked" + std::to_string(i) + ".ab"] = 1;
  TheEngine().SetTime(100);
  const float now = static_cast<float>(platform::Time::time());
  std::vector<const Entry*> chosen;
  for (auto _ : state) {
    chosen.clear();
    for (const Entry& e : entries) {
      auto lock = locks.find(e.name);
      const bool locked = lock != locks.end() && lock->second > 0;
      if (e.refCount <= 0 && !locked && now - static_cast<float>(e.releaseTime) >= static_cast<float>(e.delay)) {
        chosen.push_back(&e);
      }
    }
    benchmark::DoNotOptimize(chosen.data());
  }
  state.SetItemsProcessed(state.iterations() * kHandles);
}
BENCHMARK(BM_BaselineReleaseTimes);

}  // namespace

BENCHMARK_MAIN();
