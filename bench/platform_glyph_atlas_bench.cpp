// A 2,000-character CJK text (2,000 different ideographs, 24 pixels, wrapped in a 1,200-pixel
// box) laid out by the text generator with a font file's metrics: cold (every glyph rasterised
// into a fresh atlas on the way) and warm (all from the cache), against a plain FreeType loop
// loading and rendering the same glyphs in the same run (target: cold at most 1.5x that loop).
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/text.h"
#include "platform/ui/text/freetype_font.h"
#include "platform/ui/text_generator.h"

namespace {

using namespace kova::platform;

constexpr const char* kFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr int kCharacters = 2000;
constexpr int kSize = 24;

const std::vector<std::uint8_t>& FontBytes() {
  static const std::vector<std::uint8_t> bytes = [] {
    std::ifstream in(kFontPath, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  return bytes;
}

std::string CjkText() {
  std::u32string text;
  for (int i = 0; i < kCharacters; ++i) text.push_back(static_cast<char32_t>(0x4E00 + i));
  std::string utf8;
  for (char32_t c : text) {  // all in the three-byte range
    utf8.push_back(static_cast<char>(0xE0 | (c >> 12)));
    utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return utf8;
}

TextGenerationSettings Settings(const FontMetrics& font) {
  TextGenerationSettings settings;
  settings.font = &font;
  settings.fontSize = kSize;
  settings.horizontalOverflow = HorizontalWrapMode::Wrap;
  settings.generationExtents = {1200, 4000};
  return settings;
}

void BM_CjkTextCold(benchmark::State& state) {
  Engine engine;
  const std::string text = CjkText();
  TextGenerator generator;
  for (auto _ : state) {
    state.PauseTiming();
    auto font = std::make_unique<FreeTypeFontMetrics>(FontBytes(), kFontPath);
    state.ResumeTiming();
    generator.Populate(text, Settings(*font));
    benchmark::DoNotOptimize(generator.verts().data());
    state.PauseTiming();
    font.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CjkTextCold)->Unit(benchmark::kMillisecond);

void BM_CjkTextWarm(benchmark::State& state) {
  Engine engine;
  const std::string text = CjkText();
  FreeTypeFontMetrics font(FontBytes(), kFontPath);
  TextGenerator generator;
  generator.Populate(text, Settings(font));
  for (auto _ : state) {
    generator.Populate(text, Settings(font));
    benchmark::DoNotOptimize(generator.verts().data());
  }
}
BENCHMARK(BM_CjkTextWarm)->Unit(benchmark::kMillisecond);

void BM_PlainFreeTypeLoop(benchmark::State& state) {
  FT_Library library = nullptr;
  FT_Init_FreeType(&library);
  FT_Face face = nullptr;
  FT_New_Memory_Face(library, FontBytes().data(), static_cast<FT_Long>(FontBytes().size()), 0, &face);
  FT_Set_Pixel_Sizes(face, 0, kSize);
  for (auto _ : state) {
    long coverage = 0;
    for (int i = 0; i < kCharacters; ++i) {
      FT_Load_Char(face, 0x4E00 + i, FT_LOAD_RENDER);
      coverage += face->glyph->bitmap.rows;
    }
    benchmark::DoNotOptimize(coverage);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}
BENCHMARK(BM_PlainFreeTypeLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
