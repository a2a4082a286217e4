/*
 * Prepares a text for placement in two passes. BuildTextUnits walks the text alongside its tags,
 * while TagState tracks the size, style and colour in effect, and emits exactly one unit per
 * UTF-16 unit, so an index into the units is also an index into the text. BreakTextLines then cuts
 * the units into adjoining lines and measures them. Both need the same font: advances are fixed in
 * the first pass, ascents and heights are looked up in the second.
 */
#include <algorithm>
#include <cmath>

#include "platform/text.h"
#include "platform/ui/text/rich_text_tags.h"
#include "platform/ui/text/text_layout.h"

namespace kova::platform {
namespace {

constexpr int kMaxPixelSize = 100000;
constexpr float kWidthTolerance = 1e-3f;  // pixels: a glyph that ends this close still fits

// U+00A0 is not in the set, so a no-break space is laid out as a glyph and offers no break.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200A); }
// The first range also covers tab and newline, so BuildTextUnits must test for those before it
// asks this.
bool IsSilent(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x200B && c <= 0x200F); }

// The style and colour in effect while walking the text: a stack per tag kind.
class TagState {
 public:
  TagState(const TextGenerationSettings& settings, float scaleFactor)
      : base_(settings.color), scaleFactor_(scaleFactor),
        bold_(settings.fontStyle == FontStyle::Bold || settings.fontStyle == FontStyle::BoldAndItalic),
        italic_(settings.fontStyle == FontStyle::Italic || settings.fontStyle == FontStyle::BoldAndItalic),
        sizes_{PixelSize(settings.fontSize, scaleFactor)}, colors_{Color32::FromColor(settings.color)} {}

  // Closers pop without a check, which relies on FindRichTextTags returning only properly nested
  // pairs. Bold and italic are depths rather than flags, so in nested bold tags the inner closer
  // leaves bold on, and no closer can switch off a style that comes from the settings.
  void Apply(const RichTextTag& tag) {
    using K = RichTextTagKind;
    const int step = tag.closing ? -1 : 1;
    switch (tag.kind) {
      case K::Bold: boldDepth_ += step; break;
      case K::Italic: italicDepth_ += step; break;
      case K::Size:
        if (tag.closing) sizes_.pop_back();
        else sizes_.push_back(PixelSize(tag.size, scaleFactor_));
        break;
      case K::Color:
        // Alpha is multiplied by that of the settings, not of the enclosing tag, so nesting does
        // not compound: 0.5 inside 0.5 over a base of 1 stays 0.5.
        if (tag.closing) colors_.pop_back();
        else colors_.push_back(Color32::FromColor({tag.color.r, tag.color.g, tag.color.b, tag.color.a * base_.a}));
        break;
    }
  }

  TextUnit Unit(TextUnitKind kind) const {
    TextUnit unit;
    unit.kind = kind;
    unit.size = sizes_.back();
    const bool bold = bold_ || boldDepth_ > 0, italic = italic_ || italicDepth_ > 0;
    unit.style = bold && italic ? FontStyle::BoldAndItalic
                 : bold         ? FontStyle::Bold
                 : italic       ? FontStyle::Italic
                                : FontStyle::Normal;
    unit.color = colors_.back();
    return unit;
  }
  int Size() const { return sizes_.back(); }

 private:
  Color base_;
  float scaleFactor_;
  bool bold_, italic_;
  int boldDepth_ = 0, italicDepth_ = 0;
  std::vector<int> sizes_;  // never empty: balanced tags pop only what they pushed
  std::vector<Color32> colors_;
};

}  // namespace

int PixelSize(double fontUnits, float scaleFactor) {
  const double pixels = fontUnits * scaleFactor;
  // Also catches NaN. The cap below is applied before rounding, so a huge size never reaches the
  // conversion to int: 999999999 at scale 1 gives 100000, while 14 at 1.5 gives 21.
  if (!(pixels > 0)) return 0;
  return pixels >= kMaxPixelSize ? kMaxPixelSize : static_cast<int>(std::lround(pixels));
}

TextUnits BuildTextUnits(std::u16string_view text, const TextGenerationSettings& settings,
                         const FontMetrics& font, float scaleFactor) {
  const std::vector<RichTextTag> tags = settings.richText ? FindRichTextTags(text) : std::vector<RichTextTag>{};
  TagState state(settings, scaleFactor);
  TextUnits out;
  out.units.reserve(text.size());
  std::size_t nextTag = 0;
  for (std::size_t i = 0; i < text.size();) {
    // Tags come in text order and i steps over each one whole, so one cursor into the list is
    // enough.
    if (nextTag < tags.size() && tags[nextTag].start == i) {
      const RichTextTag& tag = tags[nextTag++];
      // The units are added before the tag is applied, so they carry the size outside it;
      // BreakTextLines uses that for a line made of tags alone.
      out.units.insert(out.units.end(), tag.length, state.Unit(TextUnitKind::Tag));
      state.Apply(tag);
      i += tag.length;
      continue;
    }
    char32_t codePoint = text[i];
    const bool pair = IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
    if (pair) codePoint = CombineSurrogates(text[i], text[i + 1]);

    TextUnit unit = state.Unit(TextUnitKind::Glyph);
    if (codePoint == U'\n') {
      unit.kind = TextUnitKind::Newline;
    } else if (IsSpace(codePoint)) {
      unit.kind = TextUnitKind::Space;
      const bool tab = codePoint == U'\t';
      unit.glyph.advance = font.GetGlyph(tab ? U' ' : codePoint, unit.size, unit.style).advance * (tab ? 4 : 1);
    } else if (IsSilent(codePoint)) {
      unit.kind = TextUnitKind::Silent;
    } else {
      unit.fullWidth = IsFullWidth(codePoint);
      unit.glyph = font.GetGlyph(codePoint, unit.size, unit.style);
    }
    out.units.push_back(unit);
    // Keeps one unit per UTF-16 unit: a surrogate pair adds its glyph and then this one, which has
    // no advance.
    if (pair) out.units.push_back(state.Unit(TextUnitKind::Silent));
    i += pair ? 2 : 1;
  }
  out.sizeAtEnd = state.Size();
  return out;
}

// Each round of the outer loop makes one line. Wrapping needs a glyph already on the line, so
// every wrapped line takes at least one unit and the loop moves forward even when maxWidth is 0.
std::vector<TextLine> BreakTextLines(const TextUnits& text, const FontMetrics& font, bool wrap, float maxWidth) {
  const std::vector<TextUnit>& units = text.units;
  const std::size_t n = units.size();
  std::vector<TextLine> lines;
  if (n == 0) return lines;
  for (std::size_t start = 0;;) {
    TextLine line{start, n, 0, 0, 0};
    float pen = 0;
    bool hasGlyph = false, endsWithNewline = false;
    std::size_t breakAt = start;    // the last break opportunity; start means none
    std::size_t afterSolid = start;  // just after the last unit that is not a tag
    for (std::size_t i = start; i < n; ++i) {
      const TextUnit& unit = units[i];
      // Tags do not move afterSolid, so those right before a wrapped character go with it: in
      // "ab<b>c", if c does not fit, the line ends at 2 and the next one starts with the tag.
      if (unit.kind == TextUnitKind::Tag) continue;
      if (unit.kind == TextUnitKind::Newline) {
        line.end = i + 1, endsWithNewline = true;
        break;
      }
      if (unit.kind == TextUnitKind::Glyph) {
        if (unit.fullWidth && hasGlyph) breakAt = afterSolid;
        // pen includes the spaces before this glyph, so they count against the width although they
        // never wrap themselves.
        if (wrap && hasGlyph && pen + unit.glyph.advance > maxWidth + kWidthTolerance) {
          line.end = breakAt > start ? breakAt : afterSolid;
          break;
        }
        hasGlyph = true;
        // Only glyphs extend the width: advances of 10, 10 and a space of 5 leave the pen at 25
        // and the width at 20.
        line.width = pen + unit.glyph.advance;
      }
      pen += unit.Advance();
      afterSolid = i + 1;
      if (unit.kind == TextUnitKind::Space || unit.fullWidth) breakAt = i + 1;
    }
    // A wrapped line handed its last units on to the next line: measure it again without them.
    if (!endsWithNewline && line.end < n) {
      line.width = 0;
      float x = 0;
      for (std::size_t i = start; i < line.end; ++i) {
        x += units[i].Advance();
        if (units[i].kind == TextUnitKind::Glyph) line.width = x;
      }
    }
    int ascent = 0, descent = 0;
    bool measured = false;
    for (std::size_t i = start; i < line.end; ++i) {
      if (units[i].kind == TextUnitKind::Tag) continue;
      ascent = std::max(ascent, font.Ascent(units[i].size));
      // Ascent and descent are maximised separately, so units of different sizes can share one
      // baseline.
      descent = std::max(descent, font.LineHeight(units[i].size) - font.Ascent(units[i].size));
      measured = true;
    }
    if (!measured) {
      // At the end of the text there is no unit to ask, so the size left by the last tag applies.
      const int size = start < n ? units[start].size : text.sizeAtEnd;
      ascent = font.Ascent(size), descent = font.LineHeight(size) - ascent;
    }
    line.ascent = ascent, line.height = ascent + descent;
    lines.push_back(line);
    // "a\n" gives the lines [0, 2) and [2, 2): the newline keeps the loop going once more, and the
    // empty line then ends it.
    if (line.end == n && !endsWithNewline) break;
    start = line.end;  // after a final "\n" this opens the empty last line
  }
  return lines;
}

}  // namespace kova::platform
