// The game socket's decoder on 1 KiB frames handed in as the socket reads them (4,095-byte
// chunks): plain frames against two memcpys of the same bytes (chunk into a work buffer, body
// into its own array), compressed frames against bare zlib inflate of the same bodies, and the
// heap allocations per frame (counted by this program's operator new) with their deliveries
// queued for the main thread.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <vector>

#include "foundation/loop_manager.h"
#include "platform/engine.h"
#include "runtime/net/kova_connection.h"
#include "tests/support/game_server/game_server.h"

namespace {

std::atomic<std::uint64_t> gAllocations{0};

}  // namespace

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using kova::LoopManager;
using kova::Module::Net::KovaSocket::KovaConnection;
namespace wire = kova::testing::wire;
using Byteset = kova::testing::Byteset;

constexpr std::size_t kFrames = 1024;
constexpr std::size_t kBody = 1024;
constexpr std::size_t kChunk = 4095;

// Text-like bodies, so that the compressed ones shrink as protocol messages do.
Byteset Body(std::mt19937& random) {
  static const char kWords[][8] = {"role", "item", "gold", "hp", "map", "npc", "quest", "guild"};
  Byteset body;
  while (body.size() < kBody) {
    const char* word = kWords[random() % 8];
    body.insert(body.end(), word, word + std::strlen(word));
    body.push_back(static_cast<std::uint8_t>('0' + random() % 10));
  }
  body.resize(kBody);
  return body;
}

struct Stream {
  Byteset bytes;
  std::vector<Byteset> zipped;  // compressed streams only: each body's zlib stream
};

Stream MakeStream(bool compressed) {
  std::mt19937 random(7);
  Stream stream;
  for (std::size_t i = 0; i < kFrames; ++i) {
    const Byteset body = Body(random);
    const Byteset frame = compressed ? wire::CompressedFrame(1, body) : wire::Frame(2, body);
    if (compressed) stream.zipped.push_back(wire::Zlib(body));
    stream.bytes.insert(stream.bytes.end(), frame.begin(), frame.end());
  }
  return stream;
}

// A frame loop with a clock, and every delivery dropped between runs.
struct Loop {
  Loop() { LoopManager::Dispose(); }
  ~Loop() { LoopManager::Dispose(); }
  kova::platform::Engine engine;
};

void Feed(KovaConnection& decoder, const Byteset& bytes) {
  for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
    decoder.OnReceiveData(std::span(bytes).subspan(at, std::min(kChunk, bytes.size() - at)));
  }
}

void RunDecoder(benchmark::State& state, bool compressed) {
  Loop loop;
  const Stream stream = MakeStream(compressed);
  KovaConnection decoder;
  std::size_t delivered = 0;
  decoder.SetonLuaRead([&delivered](std::shared_ptr<kova::ByteArray>) { ++delivered; });
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = gAllocations.load();
    Feed(decoder, stream.bytes);
    allocations += gAllocations.load() - before;
    state.PauseTiming();
    LoopManager::DisposeMainActions();
    state.ResumeTiming();
  }
  const auto frames = static_cast<double>(state.iterations() * kFrames);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.bytes.size()));
  state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
}

void BM_DecodePlainFrames(benchmark::State& state) { RunDecoder(state, false); }
BENCHMARK(BM_DecodePlainFrames)->Unit(benchmark::kMicrosecond);

// The baseline of the plain frames: the Part's two copies of every byte and nothing else.
void BM_BaselineTwoMemcpys(benchmark::State& state) {
  const Stream stream = MakeStream(false);
  Byteset work(kChunk + 2 * (kBody + 5));
  Byteset body(kBody + 5);
  for (auto _ : state) {
    std::size_t kept = 0;
    for (std::size_t at = 0; at < stream.bytes.size(); at += kChunk) {
      const std::size_t size = std::min(kChunk, stream.bytes.size() - at);
      std::memcpy(work.data() + kept, stream.bytes.data() + at, size);
      const std::size_t whole = (kept + size) / (kBody + 5) * (kBody + 5);
      for (std::size_t frame = 0; frame < whole; frame += kBody + 5) std::memcpy(body.data(), work.data() + frame + 5, kBody);
      kept = kept + size - whole;
      std::memmove(work.data(), work.data() + whole, kept);
      benchmark::DoNotOptimize(body.data());
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.bytes.size()));
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kFrames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BaselineTwoMemcpys)->Unit(benchmark::kMicrosecond);

void BM_DecodeCompressedFrames(benchmark::State& state) { RunDecoder(state, true); }
BENCHMARK(BM_DecodeCompressedFrames)->Unit(benchmark::kMicrosecond);

// The baseline of the compressed frames: bare inflate of each body into a ready buffer.
void BM_BaselineBareInflate(benchmark::State& state) {
  const Stream stream = MakeStream(true);
  Byteset out(kBody);
  for (auto _ : state) {
    for (const Byteset& zipped : stream.zipped) {
      z_stream z{};
      inflateInit(&z);
      z.next_in = const_cast<Bytef*>(zipped.data());
      z.avail_in = static_cast<uInt>(zipped.size());
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      inflate(&z, Z_FINISH);
      inflateEnd(&z);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.bytes.size()));
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kFrames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BaselineBareInflate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
