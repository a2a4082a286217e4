// The text generator: lays out a UTF-8 text in a rectangle and reports one character record
// and one quad (four vertices) per UTF-16 unit, plus line records, in generator pixels
// (font units times the scale factor), relative to the rectangle's pivot, y up. Never throws:
// bad UTF-8 lays out as U+FFFD. Main thread, like the UI it serves.
#pragma once

#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/ui/font_metrics.h"
#include "platform/ui/ui_vertex.h"

namespace kova::platform {

enum class TextAnchor {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
  MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct TextGenerationSettings {
  const FontMetrics* font = nullptr;  // the built-in font when null; not owned
  int fontSize = 14;                  // font units
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1;              // multiplies each line's height to give its pitch
  TextAnchor textAnchor = TextAnchor::UpperLeft;
  bool richText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Overflow;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
  Vector2 generationExtents;          // the rectangle's size, font units
  Vector2 pivot = {0.5f, 0.5f};       // the output's origin, as a share of the rectangle
  float scaleFactor = 1;              // pixels per font unit; 0 or less counts as 1
  Color color = Color::White();       // the vertex colour outside colour tags
};

struct CharacterInfo {
  Vector2 cursorPos;   // x: where the character's advance starts; y: its line's top
  float charWidth = 0; // advance; 0 for tags, line breaks and the second unit of a pair
};

struct LineInfo {
  int startCharIdx = 0;
  int height = 0;    // whole pixels: the tallest character's line height, before line spacing
  float topY = 0;
  float leading = 0; // the gap below this line: height * (lineSpacing - 1)
};

// Layout rules:
// - Records: one per UTF-16 unit of the text, tags included, in text order. Each has four
//   vertices, top-left, top-right, bottom-right, bottom-left. A visible character's quad is its
//   font glyph on the line's baseline, in its colour; italic shears the quad, shifting each
//   point right by a fifth of its height above the baseline. Spaces (U+0020, U+3000, U+2000 to
//   U+200A, tab as four spaces), line breaks, tags, controls (C0, DEL, U+200B to U+200F) and
//   the second unit of a surrogate pair are zero-size quads at the pen position (on the
//   baseline); a tag's cursor is that of the character that follows it on its line.
// - Lines: "\n" ends a line (its record belongs to the line it ends; a final "\n" opens an
//   empty last line). Under Wrap, a visible character that would pass the width moves to a new
//   line from the last break opportunity: after spaces, and before and after any full-width
//   character; with none, the line breaks before the character (a line always takes at least
//   one). Spaces never wrap; the tags just before a moved character move with it. An empty text
//   has no lines and no records.
// - Each line is as high as the tallest line height among its characters (tags excluded; an
//   empty line takes the size in effect), characters share a baseline one maximum ascent
//   below its top, and lines follow each other at height * lineSpacing.
// - The block of lines is placed by the anchor: upper, middle or lower in the rectangle's
//   height, and each line left, centred or right by its width up to its last visible character.
// - Truncate keeps the lines that fit the height whole (none when the first does not fit):
//   records, vertices and lines stop with the last line kept.
// - Rich text: <b> <i> <size=N> <color=#rrggbb[aa]> <color=NAME> and their closers </b> </i>
//   </size> </color>, properly nested; any other, unclosed or unopened tag is plain text.
//   A colour tag sets the red, green and blue of its characters; their alpha is the tag's
//   times the settings colour's, so fading a text's colour fades its coloured spans too.
class TextGenerator {
 public:
  // Replaces the records with the layout of `text`.
  void Populate(std::string_view text, const TextGenerationSettings& settings);

  // The width the text needs on one line per "\n" (horizontal overflow), and the height it
  // needs wrapped as the settings say (vertical overflow); pixels. The records stay unchanged.
  float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) const;
  float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) const;

  const std::vector<UIVertex>& verts() const { return verts_; }
  const std::vector<CharacterInfo>& characters() const { return characters_; }
  const std::vector<LineInfo>& lines() const { return lines_; }
  // The units laid out: the whole text, or under Truncate those of the lines kept.
  int characterCountVisible() const { return static_cast<int>(characters_.size()); }
  int lineCount() const { return static_cast<int>(lines_.size()); }

 private:
  std::vector<UIVertex> verts_;
  std::vector<CharacterInfo> characters_;
  std::vector<LineInfo> lines_;
};

}  // namespace kova::platform
