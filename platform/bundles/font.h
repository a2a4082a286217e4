// Font assets: a UI Font (platform/ui/graphics/font.h) whose metrics come from a font
// descriptor, a JSON file.
// Numbers are pixels at the descriptor's "size" and scale with the size asked for:
//   { "size": 32, "ascent": 28, "lineHeight": 38,
//     "halfWidthAdvance": 16, "fullWidthAdvance": 32,
//     "glyphs": { "A": { "advance": 20, "box": [0, -2, 18, 30], "uv": [0, 0, 0.1, 0.1] } } }
// "size", "ascent" and "lineHeight" are required. A character without a "glyphs" entry
// advances by the half- or full-width advance (IsFullWidth; half and one em when not given)
// and draws a block one em high on the baseline, as the built-in font does; an entry's "box"
// defaults to that block at its advance and "uv" to the whole texture. Styles do not change
// metrics. Ascent and line height round to whole pixels. Main thread, like the text it serves.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/ui/font_metrics.h"
#include "platform/ui/graphics/font.h"

namespace kova::platform {

// A descriptor's content; pure, so the packer can check descriptors without an engine.
struct FontData {
  int size = 0;
  float ascent = 0;
  float lineHeight = 0;
  float halfWidthAdvance = 0;
  float fullWidthAdvance = 0;
  std::map<char32_t, Glyph> glyphs;

  // FormatException naming `source` and the member at fault.
  static FontData Parse(std::string_view json, std::string_view source);
};

// The metrics a descriptor gives, for the text generator.
class FontDescriptorMetrics : public FontMetrics {
 public:
  explicit FontDescriptorMetrics(FontData data) : data_(std::move(data)) {}

  // The size the descriptor's numbers are given at.
  int fontSize() const { return data_.size; }
  // The descriptor lists a glyph for the character.
  bool HasCharacter(char32_t codePoint) const { return data_.glyphs.contains(codePoint); }

  Glyph GetGlyph(char32_t codePoint, int size, FontStyle style) const override;
  int Ascent(int size) const override;
  int LineHeight(int size) const override;

 private:
  float Scale(int size) const { return static_cast<float>(size) / static_cast<float>(data_.size); }

  FontData data_;
};

}  // namespace kova::platform
