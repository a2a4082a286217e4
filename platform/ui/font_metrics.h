// Font metrics for text layout: what the text generator asks of a font, and the built-in font
// with fixed metrics that keeps layouts deterministic. A font asset implements FontMetrics to
// bring its own. Sizes are whole pixels; metrics must be pure (same answer for the same question).
#pragma once

#include "platform/math.h"

namespace kova::platform {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

struct Glyph {
  float advance = 0;  // pen movement, pixels
  Rect box;           // the drawn quad, relative to the pen on the baseline (y up)
  Rect uv;            // where the quad samples the font texture (x, y: the minimum corner)
};

class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  virtual Glyph GetGlyph(char32_t codePoint, int size, FontStyle style) const = 0;
  // The part of the line above the baseline.
  virtual int Ascent(int size) const = 0;
  // Ascent plus the part below the baseline: one line's height before line spacing.
  virtual int LineHeight(int size) const = 0;
};

// The built-in font: every glyph is a solid block sampling the whole font texture (uv 0 to 1),
// one em (the pixel size) high, sitting on the baseline. Full-width characters (IsFullWidth)
// advance one em, all others half an em; bold and italic keep the same advances, so styling
// never reflows a text. Ascent is one em, line height 1.2 em rounded to whole pixels.
class BuiltinFont final : public FontMetrics {
 public:
  static const BuiltinFont& Instance();

  Glyph GetGlyph(char32_t codePoint, int size, FontStyle style) const override;
  int Ascent(int size) const override { return size; }
  int LineHeight(int size) const override;
};

// CJK ideographs, radicals, symbols and punctuation (U+3000 included), kana, hangul, Yi,
// full-width forms and signs, CJK compatibility and vertical forms, and the emoji and
// pictograph blocks U+1F300 to U+1FAFF.
bool IsFullWidth(char32_t codePoint);

}  // namespace kova::platform
