/*
 * Checks the built-in font's character widths and line heights against tables of values.
 */
#include <gtest/gtest.h>

#include "platform/ui/font_metrics.h"

namespace kova::platform {
namespace {

TEST(BuiltinFontTest, FullWidthCharactersTakeOneEmOthersHalf) {
  struct Case {
    char32_t codePoint;
    bool fullWidth;
  };
  // Several rows sit on either side of a limit, such as 0xD7A3 (full) and 0xD7A4 (half), so a
  // range that is off by one fails.
  const Case cases[] = {
      {U'a', false},     {U'~', false},     {0x00E9, false},   {0xFFFD, false},   {0x2587, false},
      {0x1100, true},    {0x3000, true},    {0x3001, true},    {0x3042, true},    {0x30A2, true},
      {0x4E2D, true},    {0x9FFF, true},    {0xAC00, true},    {0xD7A3, true},    {0xD7A4, false},
      {0xFF01, true},    {0xFF61, false},   {0xFFE5, true},    {0x1F600, true},   {0x1F9D0, true},
      {0x20000, true},   {0x1F2FF, false},  {0x10FFFF, false},
  };
  const BuiltinFont& font = BuiltinFont::Instance();
  for (const auto& c : cases) {
    EXPECT_EQ(IsFullWidth(c.codePoint), c.fullWidth) << std::hex << static_cast<unsigned>(c.codePoint);
    const Glyph glyph = font.GetGlyph(c.codePoint, 24, FontStyle::Bold);
    EXPECT_EQ(glyph.advance, c.fullWidth ? 24 : 12);
    EXPECT_EQ(glyph.box, (Rect{0, 0, glyph.advance, 24}));
    EXPECT_EQ(glyph.uv, (Rect{0, 0, 1, 1}));
  }
}

TEST(BuiltinFontTest, LineHeightIsAFifthAboveTheEmInWholePixels) {
  struct Case {
    int size, lineHeight;
  };
  // The height is 1.2 times the size, rounded to the nearest whole pixel: 3.6 becomes 4, but 1.2
  // becomes 1, so it is not simply rounded up.
  const Case cases[] = {{0, 0}, {10, 12}, {20, 24}, {24, 29}, {25, 30}, {1, 1}, {3, 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(BuiltinFont::Instance().LineHeight(c.size), c.lineHeight) << c.size;
    EXPECT_EQ(BuiltinFont::Instance().Ascent(c.size), c.size);
  }
}

}  // namespace
}  // namespace kova::platform
