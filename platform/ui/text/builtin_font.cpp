/*
 * Supplies glyph boxes computed from the size alone, with no font file: a full-width character
 * takes a square em and any other half of it.
 */
#include <cmath>

#include "platform/ui/font_metrics.h"

namespace kova::platform {

const BuiltinFont& BuiltinFont::Instance() {
  static const BuiltinFont font;
  return font;
}

Glyph BuiltinFont::GetGlyph(char32_t codePoint, int size, FontStyle) const {
  const float em = static_cast<float>(size);
  const float advance = IsFullWidth(codePoint) ? em : em / 2;
  return Glyph{advance, Rect{0, 0, advance, em}, Rect{0, 0, 1, 1}};
}

// Rounds to whole pixels: size 14 gives 16.8, so 17.
int BuiltinFont::LineHeight(int size) const { return static_cast<int>(std::lround(size * 1.2)); }

bool IsFullWidth(char32_t c) {
  struct Range {
    char32_t first, last;
  };
  // Must stay ascending and without overlaps, because the scan stops at the first range that
  // starts above the character: 'A' (0x41) fails at once against 0x1100.
  static constexpr Range kRanges[] = {
      {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
      {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},
      {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},
      {0xFFE0, 0xFFE6},   {0x1F300, 0x1FAFF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
  };
  for (const Range& r : kRanges) {
    if (c < r.first) return false;
    if (c <= r.last) return true;
  }
  return false;
}

}  // namespace kova::platform
