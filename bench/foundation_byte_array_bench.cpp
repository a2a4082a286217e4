// ByteArray writing (into a new buffer, and into one that has grown) and reading 1 M Int32s
// against a memcpy + byte-swap loop, and Compress / Uncompress of 64 KiB against bare
// compress2 / uncompress.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

#include "foundation/byte_array.h"

namespace {

using kova::ByteArray;

// One pass covers 1,048,576 integers, or 4,194,304 bytes. The write, rewrite and read benchmarks
// all take their loop length and their reported bytes from this constant, so the throughput
// figures of each pair stay comparable if it changes.
constexpr int kInts = 1 << 20;

void BM_ByteArrayWriteInt32(benchmark::State& state) {
  for (auto _ : state) {
    // Made anew in each iteration, so that allocation and growth are part of the measured time, as
    // they are in the baseline.
    ByteArray buffer;
    for (int i = 0; i < kInts; ++i) buffer.WriteInt32(i);
    benchmark::DoNotOptimize(buffer.Buffer()->data());
  }
  state.SetBytesProcessed(state.iterations() * kInts * 4);
}
BENCHMARK(BM_ByteArrayWriteInt32)->Unit(benchmark::kMillisecond);

void BM_BaselineWriteInt32(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::uint8_t> out;
    std::size_t size = 0;
    for (int i = 0; i < kInts; ++i) {
      // Capacity starts at 256 bytes and doubles. At i = 64, size is 256 and 260 > 256, so the
      // vector goes to 512; fourteen doublings end at 4,194,304 bytes, exactly full. The check has
      // to precede the memcpy, which writes through a raw pointer and cannot extend the vector.
      if (size + 4 > out.size()) out.resize(std::max<std::size_t>(256, out.size() * 2));
      // On a little-endian host the swap puts the highest byte first: i = 1 is stored as 00 00 00
      // 01.
      const std::uint32_t v = __builtin_bswap32(static_cast<std::uint32_t>(i));
      std::memcpy(out.data() + size, &v, 4);
      size += 4;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * kInts * 4);
}
BENCHMARK(BM_BaselineWriteInt32)->Unit(benchmark::kMillisecond);

// The same into storage that has already grown: the steady state of a reused buffer.
void BM_ByteArrayRewriteInt32(benchmark::State& state) {
  ByteArray buffer;
  // This first fill runs before the timed loop, which keeps the cost of growing out of the figure.
  for (int i = 0; i < kInts; ++i) buffer.WriteInt32(i);
  for (auto _ : state) {
    // Goes back to the start so that each pass writes over the same 4 MiB instead of carrying on
    // after the previous one.
    buffer.SetPostion(0);
    for (int i = 0; i < kInts; ++i) buffer.WriteInt32(i);
    benchmark::DoNotOptimize(buffer.Buffer()->data());
  }
  state.SetBytesProcessed(state.iterations() * kInts * 4);
}
BENCHMARK(BM_ByteArrayRewriteInt32)->Unit(benchmark::kMillisecond);

void BM_BaselineRewriteInt32(benchmark::State& state) {
  // Sized in full beforehand, so the timed loop needs no capacity check.
  std::vector<std::uint8_t> out(kInts * 4);
  for (auto _ : state) {
    for (int i = 0; i < kInts; ++i) {
      const std::uint32_t v = __builtin_bswap32(static_cast<std::uint32_t>(i));
      std::memcpy(out.data() + 4 * i, &v, 4);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * kInts * 4);
}
BENCHMARK(BM_BaselineRewriteInt32)->Unit(benchmark::kMillisecond);

// Input for both read benchmarks, in the byte order the write baselines produce; each builds it
// once, outside its timed loop.
std::shared_ptr<kova::platform::Bytes> Ints() {
  auto bytes = kova::platform::Bytes::New(kInts * 4);
  for (int i = 0; i < kInts; ++i) {
    const std::uint32_t v = __builtin_bswap32(static_cast<std::uint32_t>(i));
    std::memcpy(bytes->data() + 4 * i, &v, 4);
  }
  return bytes;
}

void BM_ByteArrayReadInt(benchmark::State& state) {
  ByteArray buffer(Ints());
  for (auto _ : state) {
    // A pass leaves the position behind the last integer, so the next one must start from 0 again.
    buffer.SetPostion(0);
    std::int64_t sum = 0;
    for (int i = 0; i < kInts; ++i) sum += buffer.ReadInt();
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * kInts * 4);
}
BENCHMARK(BM_ByteArrayReadInt)->Unit(benchmark::kMillisecond);

void BM_BaselineReadInt(benchmark::State& state) {
  const auto bytes = Ints();
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (int i = 0; i < kInts; ++i) {
      std::uint32_t v;
      std::memcpy(&v, bytes->data() + 4 * i, 4);
      // The second swap restores i, and the signed cast precedes the widening to 64 bits. The
      // values 0 to 1,048,575 add up to 549,755,289,600, too much for a 32-bit sum.
      sum += static_cast<std::int32_t>(__builtin_bswap32(v));
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * kInts * 4);
}
BENCHMARK(BM_BaselineReadInt)->Unit(benchmark::kMillisecond);

// 64 KiB of message-like bytes: words from a small vocabulary with numbers between them.
std::vector<std::uint8_t> Body() {
  static const char* words[] = {"player", "item", "gold", "level", "guild", "quest", "map", "hp"};
  // The fixed seed gives every call in a run the same body, so the ByteArray benchmarks and their
  // baselines work on equal data.
  std::mt19937 random(7);
  std::vector<std::uint8_t> body;
  while (body.size() < 64 * 1024) {
    const std::string piece = std::string(words[random() % 8]) + "=" + std::to_string(random() % 10000) + ";";
    body.insert(body.end(), piece.begin(), piece.end());
  }
  // The last piece can overshoot: the longest, such as "player=9999;", has 12 bytes, so up to 11
  // are cut off here to leave exactly 65,536.
  body.resize(64 * 1024);
  return body;
}

void BM_ByteArrayCompress(benchmark::State& state) {
  const auto body = Body();
  for (auto _ : state) {
    // Compress changes the buffer it is called on, so each iteration starts from a fresh Bytes;
    // building it is inside the measured time.
    ByteArray buffer(std::make_shared<kova::platform::Bytes>(body));
    buffer.Compress();
    benchmark::DoNotOptimize(buffer.Length());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(BM_ByteArrayCompress)->Unit(benchmark::kMicrosecond);

void BM_BaselineCompress2(benchmark::State& state) {
  const auto body = Body();
  for (auto _ : state) {
    // On entry to compress2 this is the room available, on return the packed length, so it must be
    // set again in each iteration.
    uLongf size = compressBound(body.size());
    std::vector<std::uint8_t> out(size);
    compress2(out.data(), &size, body.data(), body.size(), Z_DEFAULT_COMPRESSION);
    out.resize(size);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(BM_BaselineCompress2)->Unit(benchmark::kMicrosecond);

void BM_ByteArrayUncompress(benchmark::State& state) {
  const auto packed = ByteArray::CompressByte(Body());
  for (auto _ : state) {
    ByteArray buffer(std::make_shared<kova::platform::Bytes>(packed));
    buffer.Uncompress();
    benchmark::DoNotOptimize(buffer.Length());
  }
  // Counts unpacked bytes, the 64 KiB that Body always returns, not the smaller packed input.
  state.SetBytesProcessed(state.iterations() * 64 * 1024);
}
BENCHMARK(BM_ByteArrayUncompress)->Unit(benchmark::kMicrosecond);

void BM_BaselineUncompress(benchmark::State& state) {
  const auto packed = ByteArray::CompressByte(Body());
  for (auto _ : state) {
    // The baseline is told the size; the buffer must find it out.
    uLongf size = 64 * 1024;
    std::vector<std::uint8_t> out(size);
    // The size passed in is the capacity of out; a body longer than 64 KiB would make this call
    // fail with Z_BUF_ERROR.
    uncompress(out.data(), &size, packed.data(), packed.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * 64 * 1024);
}
BENCHMARK(BM_BaselineUncompress)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
