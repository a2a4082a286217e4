// Loading every asset of a bundle by name, one LoadAsset call each, for bundles of 500, 5,000
// and 50,000 small text assets, against the baseline of LoadAllAssets on the same bundle. Items
// are assets: the goal is the per-asset cost within 1.5x across sizes and within 1.3x of the
// baseline at each size. The bundle's load and unload are left out of the timing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/bundles.h"
#include "platform/bundles/bundle_packer.h"
#include "platform/engine.h"
#include "platform/testing/temp_folder.h"

namespace {

using namespace kova::platform;
namespace fs = std::filesystem;

// The bundle of `count` scripts, packed once for the whole run.
const std::string& SampleBundle(int count) {
  static testing::TempFolder folder;
  static std::map<int, std::string> bundles;
  auto& path = bundles[count];
  if (path.empty()) {
    const fs::path tree = folder / ("tree" + std::to_string(count));
    for (int i = 0; i < count; ++i) {
      const fs::path file = tree / "Bench/Scripts" / ("script" + std::to_string(i) + ".lua");
      fs::create_directories(file.parent_path());
      std::ofstream(file, std::ios::binary) << "return " << i << "\n";
    }
    const fs::path out = folder / ("out" + std::to_string(count));
    BundlePacker::Pack(tree, out);
    path = (out / "bench/scripts.ab").string();
  }
  return path;
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void RunLoads(benchmark::State& state, bool byName) {
  const int count = static_cast<int>(state.range(0));
  const std::string& path = SampleBundle(count);
  Engine engine;
  std::vector<std::string> names;
  {
    AssetBundle* bundle = AssetBundle::LoadFromFile(path);
    if (bundle == nullptr) return state.SkipWithError("the bundle did not load");
    for (Object* asset : bundle->LoadAllAssets()) names.push_back(asset->name());
    bundle->Unload(true);
    engine.Tick(0);
  }
  for (auto _ : state) {
    state.PauseTiming();
    AssetBundle* bundle = AssetBundle::LoadFromFile(path);
    state.ResumeTiming();
    std::size_t loaded = 0;
    if (byName) {
      for (const std::string& name : names) loaded += bundle->LoadAsset(name) != nullptr;
    } else {
      loaded = bundle->LoadAllAssets().size();
    }
    state.PauseTiming();
    if (loaded != names.size()) state.SkipWithError("an asset did not load");
    bundle->Unload(true);
    engine.Tick(0);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_LoadEveryAssetByName(benchmark::State& state) { RunLoads(state, true); }
BENCHMARK(BM_LoadEveryAssetByName)->Apply(Sizes);

void BM_BaselineLoadAllAssets(benchmark::State& state) { RunLoads(state, false); }
BENCHMARK(BM_BaselineLoadAllAssets)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
