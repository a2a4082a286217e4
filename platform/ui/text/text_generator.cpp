/*
 * Turns a UTF-8 text into line records, character records and four vertices per UTF-16 unit.
 * Populate and both size queries go through Prepare, which settles the font and scale and builds
 * the units, and then through BreakTextLines. Populate alone goes on to drop lines that do not
 * fit, place the block by its anchor and fill the record vectors; the queries only measure.
 * Extents are scaled before use, so widths, heights and positions are all in pixels.
 */
#include <algorithm>

#include "platform/text.h"
#include "platform/ui/text/text_layout.h"
#include "platform/ui/text_generator.h"

namespace kova::platform {
namespace {

constexpr float kItalicSlant = 0.2f;      // shift right per pixel above the baseline
constexpr float kHeightTolerance = 1e-3f;  // pixels: a line ending this close below still fits

// The font is held by reference, so it must outlive this value.
struct Prepared {
  const FontMetrics& font;
  float scaleFactor;
  TextUnits text;
};

Prepared Prepare(std::string_view text, const TextGenerationSettings& settings) {
  const FontMetrics& font = settings.font ? *settings.font : BuiltinFont::Instance();
  // NaN fails the comparison as well and counts as 1.
  const float scaleFactor = settings.scaleFactor > 0 ? settings.scaleFactor : 1;
  return {font, scaleFactor, BuildTextUnits(Utf8ToUtf16(text), settings, font, scaleFactor)};
}

// Negative when lineSpacing is below 1: a line of 20 at 0.8 gives -4, and the next line overlaps
// it.
float Leading(const TextLine& line, const TextGenerationSettings& settings) {
  return line.height * (settings.lineSpacing - 1);
}

// The height of the first `count` lines: each line's height, and the leading between them.
float BlockHeight(const std::vector<TextLine>& lines, std::size_t count, const TextGenerationSettings& settings) {
  float height = 0;
  for (std::size_t i = 0; i < count; ++i) {
    height += lines[i].height;
    // No leading follows the last line: two lines of 20 at spacing 1.5 give 20 + 10 + 20 = 50.
    if (i + 1 < count) height += Leading(lines[i], settings);
  }
  return height;
}

void AddQuad(std::vector<UIVertex>& verts, const TextUnit& unit, float penX, float baseline) {
  // Units that draw nothing still get four vertices, all at the pen, so the quad of character i
  // starts at vertex 4 * i.
  if (unit.kind != TextUnitKind::Glyph) {
    const UIVertex pen{{penX, baseline, 0}, unit.color, {0, 0}};
    verts.insert(verts.end(), 4, pen);
    return;
  }
  const bool italic = unit.style == FontStyle::Italic || unit.style == FontStyle::BoldAndItalic;
  const Rect& box = unit.glyph.box;
  const Rect& uv = unit.glyph.uv;
  auto vertex = [&](float x, float y, float u, float v) {
    // y is measured from the baseline, so parts below it lean the other way: y = 10 shifts 2 to
    // the right, y = -5 shifts 1 to the left.
    const float shear = italic ? kItalicSlant * y : 0;
    return UIVertex{{penX + x + shear, baseline + y, 0}, unit.color, {u, v}};
  };
  verts.push_back(vertex(box.xMin(), box.yMax(), uv.xMin(), uv.yMax()));
  verts.push_back(vertex(box.xMax(), box.yMax(), uv.xMax(), uv.yMax()));
  verts.push_back(vertex(box.xMax(), box.yMin(), uv.xMax(), uv.yMin()));
  verts.push_back(vertex(box.xMin(), box.yMin(), uv.xMin(), uv.yMin()));
}

}  // namespace

void TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings) {
  verts_.clear();
  characters_.clear();
  lines_.clear();
  const Prepared prepared = Prepare(text, settings);
  const float width = std::max(0.0f, settings.generationExtents.x * prepared.scaleFactor);
  const float height = std::max(0.0f, settings.generationExtents.y * prepared.scaleFactor);
  const std::vector<TextLine> lines = BreakTextLines(
      prepared.text, prepared.font, settings.horizontalOverflow == HorizontalWrapMode::Wrap, width);

  std::size_t kept = lines.size();
  if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
    float used = 0;
    for (kept = 0; kept < lines.size(); ++kept) {
      // Adds up as BlockHeight does, so a line fits exactly when the block ending with it fits.
      // With lines of 20, spacing 1.5 and a height of 50, the second line ends at 50 and stays,
      // and the third would end at 80 and is dropped.
      const float next = used + (kept > 0 ? Leading(lines[kept - 1], settings) : 0) + lines[kept].height;
      if (next > height + kHeightTolerance) break;
      used = next;
    }
  }
  const float blockHeight = BlockHeight(lines, kept, settings);

  // The quotient by 3 picks the row and the remainder the column: 5 is row 1, column 2, middle
  // right. Clamping keeps a value cast from outside the enum within the grid.
  const int anchor = std::clamp(static_cast<int>(settings.textAnchor), 0, 8);
  const float left = -settings.pivot.x * width;
  const float bottom = -settings.pivot.y * height;
  const float top = bottom + height;
  // A block taller than the rectangle makes the middle offset negative, so it sticks out equally
  // above and below.
  float lineTop = anchor / 3 == 0 ? top : anchor / 3 == 1 ? top - (height - blockHeight) / 2 : bottom + blockHeight;

  for (std::size_t l = 0; l < kept; ++l) {
    const TextLine& line = lines[l];
    const float lineLeft = anchor % 3 == 0 ? left
                           : anchor % 3 == 1 ? left + (width - line.width) / 2
                                             : left + width - line.width;
    const float baseline = lineTop - line.ascent;
    const float leading = Leading(line, settings);
    // The kept lines run on from unit 0 without gaps and each unit adds one record, so line.start
    // is also an index into characters_.
    lines_.push_back({static_cast<int>(line.start), line.height, lineTop, leading});
    float pen = lineLeft;
    for (std::size_t i = line.start; i < line.end; ++i) {
      const TextUnit& unit = prepared.text.units[i];
      characters_.push_back({{pen, lineTop}, unit.Advance()});
      AddQuad(verts_, unit, pen, baseline);
      pen += unit.Advance();
    }
    lineTop -= line.height + leading;
  }
}

float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) const {
  const Prepared prepared = Prepare(text, settings);
  float width = 0;
  // Without wrapping the width argument is not used, and only newlines break lines. Trailing
  // spaces do not count towards the result.
  for (const TextLine& line : BreakTextLines(prepared.text, prepared.font, false, 0)) {
    width = std::max(width, line.width);
  }
  return width;
}

float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) const {
  const Prepared prepared = Prepare(text, settings);
  const float width = std::max(0.0f, settings.generationExtents.x * prepared.scaleFactor);
  const std::vector<TextLine> lines = BreakTextLines(
      prepared.text, prepared.font, settings.horizontalOverflow == HorizontalWrapMode::Wrap, width);
  // Counts all lines even under Truncate; an empty text has none and gives 0.
  return BlockHeight(lines, lines.size(), settings);
}

}  // namespace kova::platform
