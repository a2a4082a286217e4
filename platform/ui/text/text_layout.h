// The text generator's layout steps, before placement: a UTF-16 text becomes one unit per code
// unit with its kind, size, style and colour, and the units break into lines with their
// metrics. Internal to platform/ui; the rules are those of text_generator.h.
#pragma once

#include <string_view>
#include <vector>

#include "platform/ui/font_metrics.h"
#include "platform/ui/text_generator.h"

namespace kova::platform {

enum class TextUnitKind {
  Glyph,    // drawn, advances
  Space,    // advances, not drawn, a break opportunity after it
  Newline,  // ends its line
  Tag,      // part of a rich-text tag
  Silent,   // controls and the second unit of a surrogate pair: neither drawn nor advancing
};

struct TextUnit {
  TextUnitKind kind = TextUnitKind::Silent;
  bool fullWidth = false;
  int size = 0;  // pixels in effect here (for a tag: before it takes effect)
  FontStyle style = FontStyle::Normal;
  Color32 color;
  Glyph glyph;  // Glyph: the font's; Space: its advance only
  float Advance() const { return kind == TextUnitKind::Glyph || kind == TextUnitKind::Space ? glyph.advance : 0; }
};

struct TextUnits {
  std::vector<TextUnit> units;
  int sizeAtEnd = 0;  // pixels in effect after the last unit
};

struct TextLine {
  std::size_t start = 0, end = 0;  // units [start, end)
  float width = 0;                 // up to the end of the last glyph
  int ascent = 0, height = 0;
};

// Pixel size of a size in font units; never negative, capped far above any real text.
int PixelSize(double fontUnits, float scaleFactor);

TextUnits BuildTextUnits(std::u16string_view text, const TextGenerationSettings& settings,
                         const FontMetrics& font, float scaleFactor);

// Lines of the units, wrapped at `maxWidth` pixels when `wrap`.
std::vector<TextLine> BreakTextLines(const TextUnits& text, const FontMetrics& font, bool wrap, float maxWidth);

}  // namespace kova::platform
