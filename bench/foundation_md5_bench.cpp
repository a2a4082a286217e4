// Md5Util::BuildFileMd5 of a 200 MB file against running md5sum on the same file. Both read
// the file from the page cache (it is written once, before the first run); the target is
// BuildFileMd5 within 1.2 times md5sum's time. On a busy machine compare the CPU times too:
// the baseline reports md5sum's own (user + system) time as the counter "md5sum_cpu_ms".
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/md5_util.h"
#include "platform/testing/temp_folder.h"

namespace {

constexpr std::size_t kFileBytes = 200u * 1024 * 1024;

// The file, made on first use and removed with the folder at exit.
const std::string& BigFile() {
  static kova::platform::testing::TempFolder folder;
  static const std::string path = [] {
    std::string file = (folder.Path() / "big.bin").string();
    std::ofstream out(file, std::ios::binary);
    std::mt19937_64 random(42);
    std::vector<std::uint64_t> block(1 << 16);
    for (std::size_t written = 0; written < kFileBytes; written += block.size() * 8) {
      for (auto& word : block) word = random();
      out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
    }
    return file;
  }();
  return path;
}

void BM_BuildFileMd5(benchmark::State& state) {
  const std::string& file = BigFile();
  for (auto _ : state) {
    auto digest = kova::Md5Util::BuildFileMd5(file);
    if (!digest) state.SkipWithError("BuildFileMd5 failed");
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_BuildFileMd5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BaselineMd5sum(benchmark::State& state) {
  const std::string command = "md5sum '" + BigFile() + "'";
  const auto childCpu = [] {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
  };
  const double cpuBefore = childCpu();
  for (auto _ : state) {
    const std::unique_ptr<FILE, decltype(&::pclose)> pipe(::popen(command.c_str(), "r"), &::pclose);
    char digest[33] = {};
    if (!pipe || std::fread(digest, 1, 32, pipe.get()) != 32) state.SkipWithError("md5sum failed");
    benchmark::DoNotOptimize(digest);
  }
  state.counters["md5sum_cpu_ms"] = (childCpu() - cpuBefore) / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_BaselineMd5sum)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
