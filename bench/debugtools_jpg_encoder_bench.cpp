// The console's JPEG encoder against libjpeg on the same RGB frames, one thread, 4:4:4, the same
// quality, libjpeg with its float DCT. libjpeg's SIMD paths are off (JSIMD_FORCENONE=1, set here
// before libjpeg starts) unless the run sets KOVA_JPEG_SIMD=1, which gives the SIMD figures.
// Counters: megapixels per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "debugtools/console/jpg_encoder.h"
#include "tests/debugtools/console/jpeg_reference.h"

namespace {

using kova::Assets::Script::Module::DebugConsole::JpgEncoder;

// A frame of gradients, blocks and a little noise: rows from the top, RGB bytes.
std::vector<std::uint8_t> Frame(int width, int height) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  std::uint32_t seed = 7;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      const int noise = static_cast<int>(seed >> 28) - 8;
      p[0] = static_cast<std::uint8_t>(std::clamp(x * 255 / width + noise, 0, 255));
      p[1] = static_cast<std::uint8_t>(std::clamp(y * 255 / height + noise, 0, 255));
      p[2] = static_cast<std::uint8_t>(((x / 32 + y / 32) % 2) != 0 ? 200 : 40);
    }
  }
  return rgb;
}

// The same pixels as the encoder takes them: colours 0..1, rows from the bottom.
std::vector<kova::platform::Color> Colours(const std::vector<std::uint8_t>& rgb, int width, int height) {
  std::vector<kova::platform::Color> colours;
  colours.reserve(static_cast<std::size_t>(width) * height);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      colours.push_back({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1});
    }
  }
  return colours;
}

void SetMegapixels(benchmark::State& state, int width, int height) {
  state.counters["MP/s"] = benchmark::Counter(static_cast<double>(width) * height / 1e6 * state.iterations(),
                                              benchmark::Counter::kIsRate);
}

void BM_JpgEncoder(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const float quality = static_cast<float>(state.range(2));
  const std::vector<kova::platform::Color> colours = Colours(Frame(width, height), width, height);
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();  // the copy the encoder is handed is the caller's
    std::vector<kova::platform::Color> pixels = colours;
    state.ResumeTiming();
    JpgEncoder encoder(std::move(pixels), width, height, quality);
    encoder.DoEncoding();
    bytes = encoder.GetBytes().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  SetMegapixels(state, width, height);
}

void BM_Libjpeg(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const int quality = static_cast<int>(state.range(2));
  const std::vector<std::uint8_t> rgb = Frame(width, height);
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = kova::testing::EncodeJpegWithLibjpeg(rgb, width, height, quality).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  SetMegapixels(state, width, height);
}

void Frames(benchmark::internal::Benchmark* b) {
  for (int quality : {20, 90}) {
    b->Args({1334, 750, quality});
    b->Args({1920, 1080, quality});
  }
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_JpgEncoder)->Apply(Frames);
BENCHMARK(BM_Libjpeg)->Apply(Frames);

}  // namespace

int main(int argc, char** argv) {
  const char* simd = std::getenv("KOVA_JPEG_SIMD");
  if (simd == nullptr || std::string(simd) != "1") setenv("JSIMD_FORCENONE", "1", 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
