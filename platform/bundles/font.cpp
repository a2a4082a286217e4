/*
 * Turns a font descriptor into FontData and answers glyph and line measurements from it at the
 * size asked for. Parse checks the numbers and fills the glyph map by code point;
 * FontDescriptorMetrics then looks a character up there, or builds a plain block when it has no
 * entry. The descriptor's size is the divisor of the scale, and Parse keeps it at 1 or more.
 */
#include "platform/bundles/font.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/bundles/descriptor_reader.h"
#include "platform/core/exception.h"
#include "platform/text.h"

namespace kova::platform {
namespace {

// Counts the key in UTF-16 units: either one unit that is no surrogate, or a high and low pair,
// such as D83D DE00 for U+1F600. An empty key fails, and so does a letter followed by a combining
// accent.
char32_t Character(const detail::DescriptorReader& read, const std::string& key) {
  std::u16string units;
  try {
    units = Utf8ToUtf16Strict(key);
  } catch (const DecodingException&) {
    read.Fail(fmt::format("glyph key \"{}\" is not UTF-8", key));
  }
  if (units.size() == 1 && !IsHighSurrogate(units[0]) && !IsLowSurrogate(units[0])) return units[0];
  if (units.size() == 2 && IsHighSurrogate(units[0]) && IsLowSurrogate(units[1])) {
    return CombineSurrogates(units[0], units[1]);
  }
  read.Fail(fmt::format("glyph key \"{}\" is not one character", key));
}

Rect RectOr(const detail::DescriptorReader& read, const Json& entry, const char* key, Rect fallback,
            const std::string& where) {
  if (!entry.contains(key)) return fallback;
  const auto v = read.Numbers<4>(entry[key], fmt::format("{} \"{}\"", where, key));
  return Rect{v[0], v[1], v[2], v[3]};
}

}  // namespace

FontData FontData::Parse(std::string_view json, std::string_view source) {
  const detail::DescriptorReader read(json, source);
  const Json& document = read.document();
  FontData data;
  const double size = read.Number(document, "size", 1);
  if (size != std::floor(size) || size > 4096) read.Fail("\"size\" is not a whole number of pixels up to 4096");
  data.size = static_cast<int>(size);
  data.ascent = static_cast<float>(read.Number(document, "ascent", 0));
  data.lineHeight = static_cast<float>(read.Number(document, "lineHeight", 1));
  // The defaults follow from the size just read: 32 gives 16 for half width and 32 for full width.
  data.halfWidthAdvance = static_cast<float>(read.Number(document, "halfWidthAdvance", 0, size / 2));
  data.fullWidthAdvance = static_cast<float>(read.Number(document, "fullWidthAdvance", 0, size));
  if (const auto glyphs = document.find("glyphs"); glyphs != document.end()) {
    if (!glyphs->is_object()) read.Fail("\"glyphs\" is not an object");
    for (const auto& [key, entry] : glyphs->items()) {
      const std::string where = fmt::format("glyph \"{}\"", key);
      if (!entry.is_object()) read.Fail(where + " is not an object");
      Glyph glyph;
      glyph.advance = static_cast<float>(read.Number(entry, "advance", 0));
      // The default box is as wide as the advance, so the advance has to be read before it.
      glyph.box = RectOr(read, entry, "box", Rect{0, 0, glyph.advance, static_cast<float>(size)}, where);
      glyph.uv = RectOr(read, entry, "uv", Rect{0, 0, 1, 1}, where);
      data.glyphs[Character(read, key)] = glyph;
    }
  }
  return data;
}

Glyph FontDescriptorMetrics::GetGlyph(char32_t codePoint, int size, FontStyle) const {
  const float scale = Scale(size);
  if (const auto it = data_.glyphs.find(codePoint); it != data_.glyphs.end()) {
    const Glyph& g = it->second;
    // With a descriptor size of 32, asking for 16 halves an advance of 20 to 10. The uv is not
    // scaled because it is a fraction of the texture, not pixels.
    return Glyph{g.advance * scale, Rect{g.box.x * scale, g.box.y * scale, g.box.width * scale, g.box.height * scale},
                 g.uv};
  }
  const float advance = (IsFullWidth(codePoint) ? data_.fullWidthAdvance : data_.halfWidthAdvance) * scale;
  // The height is the requested size already, so it takes no scale.
  return Glyph{advance, Rect{0, 0, advance, static_cast<float>(size)}, Rect{0, 0, 1, 1}};
}

// Halves round away from zero: an ascent of 28 at size 32, asked for at 20, comes to 17.5 and
// gives 18.
int FontDescriptorMetrics::Ascent(int size) const { return static_cast<int>(std::lround(data_.ascent * Scale(size))); }

int FontDescriptorMetrics::LineHeight(int size) const { return static_cast<int>(std::lround(data_.lineHeight * Scale(size))); }

}  // namespace kova::platform
