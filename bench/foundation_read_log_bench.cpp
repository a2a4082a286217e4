// ReadLog over a 4 MB log file, against the baseline of a plain read of the same file into one
// string. The goal: ReadLog within 3x of the plain read, and its peak of heap bytes within 1.5x
// of its result's size (counter `peak/result`; the plain read's is its bytes against the file).
// Heap bytes are counted by a replaced operator new. A second baseline writes a string of the
// result's size (three characters per byte) from a small buffer: what any reader that returns
// the spelled text must at least spend, with no file and no spelling.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <string>

#include "foundation/c_log_witer.h"
#include "platform/app.h"
#include "platform/testing/temp_folder.h"

namespace {

std::size_t gLive = 0;
std::size_t gPeak = 0;

}  // namespace

// The replacements pair malloc with free; GCC cannot see that they replace the global pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (p == nullptr) throw std::bad_alloc();
  gLive += malloc_usable_size(p);
  if (gLive > gPeak) gPeak = gLive;
  return p;
}
void operator delete(void* p) noexcept {
  if (p != nullptr) gLive -= malloc_usable_size(p);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

constexpr std::size_t kFileBytes = 4 * 1000 * 1000;

// The writer of a 4 MB log file, written once for the whole run.
kova::CLogWiter& SampleLog() {
  static kova::platform::testing::TempFolder folder;
  static kova::CLogWiter* writer = [] {
    kova::platform::Application::SetWritableDataFolder(folder.Path().string());
    auto* made = new kova::CLogWiter();
    const std::string line(99, 'x');
    for (std::size_t written = 0; written < kFileBytes; written += line.size() + 1) made->WriteLog(line);
    return made;
  }();
  return *writer;
}

// Peak heap bytes of `read` above what lived before it, against `size`.
template <class F>
double PeakRatio(F&& read, std::size_t size) {
  const std::size_t before = gLive;
  gPeak = gLive;
  read();
  return static_cast<double>(gPeak - before) / static_cast<double>(size);
}

void BM_ReadLog(benchmark::State& state) {
  kova::CLogWiter& writer = SampleLog();
  std::size_t size = 0;
  for (auto _ : state) {
    std::string text = writer.ReadLog();
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["peak/result"] = PeakRatio([&] { benchmark::DoNotOptimize(writer.ReadLog().data()); }, size);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kFileBytes));
}
BENCHMARK(BM_ReadLog)->Unit(benchmark::kMillisecond)->UseRealTime();

std::string PlainRead(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  std::fseek(file, 0, SEEK_END);
  std::string bytes(static_cast<std::size_t>(std::ftell(file)), '\0');
  std::rewind(file);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  std::fclose(file);
  return bytes;
}

void BM_BaselinePlainRead(benchmark::State& state) {
  const std::string path = SampleLog().LogFilePath().string();
  std::size_t size = 0;
  for (auto _ : state) {
    std::string bytes = PlainRead(path);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["peak/result"] = PeakRatio([&] { benchmark::DoNotOptimize(PlainRead(path).data()); }, size);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kFileBytes));
}
BENCHMARK(BM_BaselinePlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BaselineWriteResultSize(benchmark::State& state) {
  const std::size_t size = SampleLog().ReadLog().size();
  const std::string piece(6144, 'x');
  for (auto _ : state) {
    std::string text;
    text.reserve(size);
    while (text.size() + piece.size() <= size) text.append(piece);
    text.append(piece, 0, size - text.size());
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kFileBytes));
}
BENCHMARK(BM_BaselineWriteResultSize)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
