// Fonts read from font files: metrics feeding the text generator, glyphs rasterised into the
// atlas on demand, and what a file that is no font or a missing glyph gets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/bundles.h"
#include "platform/ui/text/freetype_font.h"
#include "tests/platform/render/render_fixture.h"

namespace kova::platform {
namespace {

// Tests calling CjkFont() or copying this file read it from this absolute path, so the machine
// running them needs the font installed there.
const char* const kCjkFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// A path that cannot be opened gives an empty vector rather than an error, because the iterator of
// a failed stream equals the end iterator at once. Binary mode keeps the bytes as they are on
// disk.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FreeTypeFontTest : public testing::RenderFixture {
 protected:
  Font* CjkFont() { return LoadFontFile("MicroHei", ReadFile(kCjkFontPath), kCjkFontPath); }
};

TEST_F(FreeTypeFontTest, MetricsComeFromTheFontAndGlyphsFillTheAtlasOnce) {
  Font* font = CjkFont();
  const FontMetrics& metrics = font->metrics();
  // The bounds are loose on purpose of the check: at size 20 the ascent may be anything near the
  // size, so only a wrong scale or unit fails here.
  EXPECT_GT(metrics.Ascent(20), 14);
  EXPECT_LT(metrics.Ascent(20), 24);
  EXPECT_GE(metrics.LineHeight(20), metrics.Ascent(20));
  const Glyph i = metrics.GetGlyph(U'i', 20, FontStyle::Normal);
  const Glyph w = metrics.GetGlyph(U'W', 20, FontStyle::Normal);
  const Glyph han = metrics.GetGlyph(U'汉', 20, FontStyle::Normal);
  EXPECT_LT(i.advance, w.advance) << "proportional, unlike the built-in font";
  EXPECT_GT(han.box.height, 10);
  // Equal uv means both asks point at the same place in the atlas, so the glyph was not given a
  // second one.
  EXPECT_EQ(metrics.GetGlyph(U'汉', 20, FontStyle::Normal).uv, han.uv) << "the second ask is answered from the cache";
  EXPECT_EQ(metrics.GetGlyph(U'汉', 20, FontStyle::Bold).advance, han.advance) << "bold keeps the advance";
  EXPECT_EQ(font->texture()->width(), kGlyphAtlasSize);

  // The glyph's texels hold its coverage in alpha.
  auto* atlas = static_cast<const Texture2D*>(font->texture());
  const Rect uv = han.uv;
  int covered = 0;
  const auto texels = atlas->texels();
  // The uv rectangle is in fractions of the atlas, so multiplying by its side gives texel bounds,
  // the upper ones exclusive. Texels lie row after row, hence the index y * side + x.
  for (int y = static_cast<int>(uv.y * kGlyphAtlasSize); y < static_cast<int>(uv.yMax() * kGlyphAtlasSize); ++y) {
    for (int x = static_cast<int>(uv.x * kGlyphAtlasSize); x < static_cast<int>(uv.xMax() * kGlyphAtlasSize); ++x) {
      covered += texels[static_cast<std::size_t>(y) * kGlyphAtlasSize + x].a > 128 ? 1 : 0;
    }
  }
  // Counting only texels above half coverage tells a drawn character from an empty or faintly
  // smeared rectangle.
  EXPECT_GT(covered, 40);
}

TEST_F(FreeTypeFontTest, AFileThatIsNoFontFallsBackToTheBuiltInMetrics) {
  // Earlier log lines are dropped so that the count below covers this one load.
  Console::ClearRecent();
  const std::string text = "\x00\x01\x00\x00 but not really a font";
  Font* font = LoadFontFile("Broken", std::vector<std::uint8_t>(text.begin(), text.end()), "broken.ttf");
  ASSERT_NE(font, nullptr);
  // LoadFontFile reports the failure in the log and still returns a usable font, while
  // CheckFontFile throws for the same bytes.
  EXPECT_EQ(CountLines(LogType::Error), 1);
  EXPECT_EQ(font->metrics().Ascent(20), BuiltinFont::Instance().Ascent(20));
  EXPECT_THROW(CheckFontFile(std::vector<std::uint8_t>(text.begin(), text.end()), "broken.ttf"), DecodingException);
}

TEST_F(FreeTypeFontTest, AMissingGlyphIsABoxWithOneError) {
  Font* font = CjkFont();
  // Cleared after the font is loaded, so only the two glyph requests below can add lines.
  Console::ClearRecent();
  const Glyph box = font->metrics().GetGlyph(U'\U0010FFFD', 20, FontStyle::Normal);
  // The same missing character in another style must not be reported again, which is why two asks
  // still leave one error.
  font->metrics().GetGlyph(U'\U0010FFFD', 20, FontStyle::Bold);
  EXPECT_EQ(CountLines(LogType::Error), 1);
  // Half of the font size: 20 / 2 = 10.
  EXPECT_EQ(box.advance, 10) << "the built-in half-width box";
  EXPECT_GT(box.uv.width, 0);
}

TEST_F(FreeTypeFontTest, ABundleCarriesAFontFileAsAFont) {
  testing::TempFolder temp;
  std::filesystem::create_directories(temp / "in" / "UI" / "Font");
  std::filesystem::copy_file(kCjkFontPath, temp / "in" / "UI" / "Font" / "Font.ttc");
  BundlePacker::Pack(temp / "in", temp / "out");
  // The folder's path below the packed root, UI/Font, names the bundle, and the file name without
  // its extension names the asset inside it.
  AssetBundle* bundle = AssetBundle::LoadFromFile((temp / "out" / BundlePacker::BundleFileName("UI/Font")).string());
  ASSERT_NE(bundle, nullptr);
  auto* font = bundle->LoadAsset<Font>("Font");
  ASSERT_NE(font, nullptr);
  EXPECT_NE(font->metrics().GetGlyph(U'i', 20, FontStyle::Normal).advance,
            font->metrics().GetGlyph(U'W', 20, FontStyle::Normal).advance)
      << "the font's own metrics, not the built-in ones";
  EXPECT_EQ(font->texture()->width(), kGlyphAtlasSize);

  // A file named like a font that is none is refused when packed.
  std::ofstream(temp / "in" / "UI" / "Font" / "Broken.ttf") << "true, but not a font";
  // The temporary stream above is closed at the end of its statement, so the file is complete when
  // the packer reads it.
  EXPECT_THROW(BundlePacker::Pack(temp / "in", temp / "out"), Exception);
}

TEST_F(FreeTypeFontTest, CjkLabel) {
  Canvas* canvas = MakeCanvas();
  // Made before the label and as large as the screen, so the text blends over an opaque colour.
  auto* background = MakeGraphic<Image>("Background", canvas->transform(), {kWidth, kHeight});
  background->SetColor({0.95f, 0.93f, 0.85f, 1});
  Font* font = CjkFont();
  auto* label = MakeGraphic<Text>("Label", canvas->transform(), {150, 100});
  label->SetFont(font);
  label->SetFontSize(18);
  label->SetColor({0.1f, 0.1f, 0.2f, 1});
  label->SetAlignment(TextAnchor::MiddleCenter);
  // Three lines cover Chinese and Latin glyphs side by side, a colour tag inside a line, and bold
  // and italic runs.
  label->SetText("正在加载资源\n<color=#c03020>请稍候</color> 42%\n<b>Kova</b> <i>ready</i>");
  EXPECT_TRUE(testing::MatchesGolden(Frame(), "cjk_label"));
}

}  // namespace
}  // namespace kova::platform
