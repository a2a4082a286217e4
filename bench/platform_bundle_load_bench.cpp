// Synchronous load of a 10 MB bundle of 500 text assets (packed by kova-pack's code), against
// the baseline of reading every entry of the same archive with minizip's own reader, and, when
// the tool exists, against `unzip -p` piping the whole archive out.
#include <benchmark/benchmark.h>
#include <minizip/unzip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/bundles.h"
#include "platform/bundles/bundle_packer.h"
#include "platform/console.h"
#include "platform/engine.h"
#include "platform/testing/temp_folder.h"

namespace {

using namespace kova::platform;
namespace fs = std::filesystem;

constexpr int kAssets = 500;
constexpr std::size_t kAssetBytes = 10 * 1000 * 1000 / kAssets;

// Script-like text: words from a small vocabulary, so it deflates about as source code does.
std::string SampleText(std::mt19937& random) {
  static const char* const kWords[] = {"local", "function", "end", "return", "self", "if", "then", "else",
                                       "for", "in", "pairs", "nil", "true", "false", "=", "(", ")", "\n"};
  std::string text;
  while (text.size() < kAssetBytes) {
    text += kWords[random() % std::size(kWords)];
    text += random() % 7 == 0 ? std::to_string(random()) : " ";
  }
  text.resize(kAssetBytes);
  return text;
}

// The bundle, packed once for the whole run.
const fs::path& SampleBundle() {
  static testing::TempFolder folder;
  static const fs::path bundle = [] {
    std::mt19937 random(5);
    for (int i = 0; i < kAssets; ++i) {
      const fs::path file = folder / ("tree/Bench/Scripts/script" + std::to_string(i) + ".lua");
      fs::create_directories(file.parent_path());
      std::ofstream(file, std::ios::binary) << SampleText(random);
    }
    BundlePacker::Pack(folder / "tree", folder / "out");
    return folder / "out/bench/scripts.ab";
  }();
  return bundle;
}

void BM_AssetBundleLoadFromFile(benchmark::State& state) {
  const std::string path = SampleBundle().string();
  Engine engine;
  for (auto _ : state) {
    AssetBundle* bundle = AssetBundle::LoadFromFile(path);
    if (bundle == nullptr) state.SkipWithError("the bundle did not load");
    bundle->Unload(false);
    engine.Tick(0);  // frees the unloaded bundle's memory, as a frame would
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kAssets * kAssetBytes));
}
BENCHMARK(BM_AssetBundleLoadFromFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AssetBundleLoadFromFileAndAllAssets(benchmark::State& state) {
  const std::string path = SampleBundle().string();
  Engine engine;
  for (auto _ : state) {
    AssetBundle* bundle = AssetBundle::LoadFromFile(path);
    if (bundle == nullptr || bundle->LoadAllAssets().size() != kAssets) state.SkipWithError("the assets did not load");
    bundle->Unload(true);
    engine.Tick(0);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kAssets * kAssetBytes));
}
BENCHMARK(BM_AssetBundleLoadFromFileAndAllAssets)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: minizip's reader, every entry inflated into a buffer of its size.
void BM_BaselineMinizipReadAllEntries(benchmark::State& state) {
  const std::string path = SampleBundle().string();
  std::vector<char> buffer;
  for (auto _ : state) {
    unzFile zip = unzOpen64(path.c_str());
    std::size_t total = 0;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
      unz_file_info64 info{};
      unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
      buffer.resize(info.uncompressed_size);
      unzOpenCurrentFile(zip);
      total += static_cast<std::size_t>(unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size())));
      unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kAssets * kAssetBytes));
}
BENCHMARK(BM_BaselineMinizipReadAllEntries)->Unit(benchmark::kMillisecond)->UseRealTime();

// The comparison the packer's users know: `unzip -p` writing every entry to a pipe.
void BM_BaselineUnzipPipe(benchmark::State& state) {
  if (!fs::exists("/usr/bin/unzip")) {
    state.SkipWithError("unzip is not installed");
    return;
  }
  const std::string command = "/usr/bin/unzip -p '" + SampleBundle().string() + "'";
  std::vector<char> buffer(1 << 16);
  for (auto _ : state) {
    FILE* pipe = popen(command.c_str(), "r");
    std::size_t total = 0;
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) total += n;
    pclose(pipe);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kAssets * kAssetBytes));
}
BENCHMARK(BM_BaselineUnzipPipe)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
