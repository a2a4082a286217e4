/*
 * Checks text layout against numbers worked out by hand: where cursors and quads land, how lines
 * break, stack and align, and which rich-text tags are recognised. A test builds settings, fills
 * the shared generator from a string and reads back its characters, vertices and lines. These are
 * linked by index: character i owns four vertices from 4 * i on, and a line names its first
 * character. Indices count UTF-16 units of the whole input, tags included, so tests add up tag
 * lengths to reach a letter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "platform/ui/text_generator.h"

namespace kova::platform {
namespace {

// Font size 20 in the built-in font: full width 20, half width 10, line height 24. Pivot at
// the top-left corner, so x runs from 0 and line tops from 0 downwards.
class TextLayoutFixture : public ::testing::Test {
 protected:
  static TextGenerationSettings Settings(float width = 1000, float height = 1000) {
    TextGenerationSettings s;
    s.fontSize = 20;
    s.generationExtents = {width, height};
    s.pivot = {0, 1};
    return s;
  }
  static TextGenerationSettings Wrapped(float width, float height = 1000) {
    TextGenerationSettings s = Settings(width, height);
    s.horizontalOverflow = HorizontalWrapMode::Wrap;
    return s;
  }
  // Checks for each generated text that tags, spaces and line breaks get four vertices like
  // letters do; the tests' vertex indices rest on this. The result is the fixture's one generator,
  // so the next call replaces what was read from it.
  const TextGenerator& Generate(std::string_view text, const TextGenerationSettings& settings) {
    generator.Populate(text, settings);
    EXPECT_EQ(generator.verts().size(), 4 * generator.characters().size());
    return generator;
  }
  std::vector<int> LineStarts() const {
    std::vector<int> starts;
    for (const LineInfo& line : generator.lines()) starts.push_back(line.startCharIdx);
    return starts;
  }

  TextGenerator generator;
};

TEST_F(TextLayoutFixture, OneRecordPerUtf16UnitWithCursorAndAdvance) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<CharacterInfo> records;  // cursor x, y and width
  };
  // Some literals are split after a hex escape because a following a or c would be read as one
  // more hex digit. The emoji takes two records: the first carries the whole width of 20, the
  // second has none and already stands at x 20.
  const Case cases[] = {
      {"ascii", "ab", {{{0, 0}, 10}, {{10, 0}, 10}}},
      {"cjk and kana", "中か", {{{0, 0}, 20}, {{20, 0}, 20}}},
      {"hangul and full-width forms", "한Ａ", {{{0, 0}, 20}, {{20, 0}, 20}}},
      {"spaces advance", "a b\xE3\x80\x80" "c", {{{0, 0}, 10}, {{10, 0}, 10}, {{20, 0}, 10}, {{30, 0}, 20}, {{50, 0}, 10}}},
      {"emoji pair", "\xF0\x9F\x98\x80" "a", {{{0, 0}, 20}, {{20, 0}, 0}, {{20, 0}, 10}}},
      {"bad byte is one half-width U+FFFD", "\xFF" "a", {{{0, 0}, 10}, {{10, 0}, 10}}},
      {"tags take no room, cursor of what follows",
       "<b>x</b>", {{{0, 0}, 0}, {{0, 0}, 0}, {{0, 0}, 0}, {{0, 0}, 10},
                    {{10, 0}, 0}, {{10, 0}, 0}, {{10, 0}, 0}, {{10, 0}, 0}}},
      {"line break", "a\nb", {{{0, 0}, 10}, {{10, 0}, 0}, {{0, -24}, 10}}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& records = Generate(c.text, Settings()).characters();
    // Must stop the test on a mismatch, as the loop uses one index for both lists.
    ASSERT_EQ(records.size(), c.records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].cursorPos, c.records[i].cursorPos) << "record " << i;
      EXPECT_EQ(records[i].charWidth, c.records[i].charWidth) << "record " << i;
    }
    // The count is in UTF-16 units, not bytes: the emoji followed by a gives 3, though it is 5
    // bytes long.
    EXPECT_EQ(static_cast<std::size_t>(generator.characterCountVisible()), Utf16Length(c.text));
  }
}

TEST_F(TextLayoutFixture, GlyphQuadsRunClockwiseFromTopLeftAndOthersCollapseOnTheBaseline) {
  Generate("a b", Settings());
  const auto& v = generator.verts();
  // "a": one em high on the baseline 20 below the line top
  EXPECT_EQ(v[0].position, (Vector3{0, 0, 0}));
  EXPECT_EQ(v[1].position, (Vector3{10, 0, 0}));
  EXPECT_EQ(v[2].position, (Vector3{10, -20, 0}));
  EXPECT_EQ(v[3].position, (Vector3{0, -20, 0}));
  // The space is record 1, so it owns vertices 4 to 7; all of them sit at its pen position, x 10,
  // on the baseline 20 below the line top.
  for (int i = 4; i < 8; ++i) EXPECT_EQ(v[i].position, (Vector3{10, -20, 0})) << "space vertex " << i;

  // The block glyph's corners carry the texture's corners: top-left samples (min u, max v).
  Generate("\xE2\x96\x87", Settings());
  ASSERT_EQ(generator.verts().size(), 4u);
  EXPECT_EQ(generator.verts()[0].uv0, (Vector2{0, 1}));
  EXPECT_EQ(generator.verts()[1].uv0, (Vector2{1, 1}));
  EXPECT_EQ(generator.verts()[2].uv0, (Vector2{1, 0}));
  EXPECT_EQ(generator.verts()[3].uv0, (Vector2{0, 0}));
}

TEST_F(TextLayoutFixture, RichTextTagsStyleTheirCharacters) {
  TextGenerationSettings settings = Settings();
  settings.color = {1, 1, 1, 0.5f};
  Generate("<color=#ff000080>r</color><color=lime>g</color><i>x</i>w", settings);
  const auto& v = generator.verts();
  // The opening tag is 17 characters long, so r is record 17. Its alpha 0x80 is 128, and half of
  // that is 64.
  EXPECT_EQ(v[17 * 4].color, (Color32{255, 0, 0, 64})) << "tag alpha times the text's alpha";
  // The first tag pair with its r takes 17 + 1 + 8 = 26 records and <color=lime> another 12, so g
  // is record 38. Alpha 0.5 gives 127.5, rounded up to 128.
  EXPECT_EQ(v[(26 + 12) * 4].color, (Color32{0, 255, 0, 128}));
  // Past g (1), </color> (8) and <i> (3) lies the italic x, record 50. The pen stands at 20 there,
  // after r and g at 10 each.
  const std::size_t x = 26 + 12 + 1 + 8 + 3;
  EXPECT_EQ(v[x * 4 + 0].position.x, 0 + 20 + 4) << "italic top edge sheared right";
  EXPECT_EQ(v[x * 4 + 3].position.x, 0 + 20) << "italic bottom edge stays";
  // Five records on, past x itself and the four of </i>, comes w, which has the text's own colour
  // again.
  EXPECT_EQ(v[(x + 5) * 4].color, (Color32{255, 255, 255, 128}));

  // A size tag makes its line taller; all characters share the deeper baseline.
  Generate("a<size=40>B</size>", Settings());
  ASSERT_EQ(generator.lineCount(), 1);
  // 24 pixels of line height for size 20 become 48 for size 40. B is record 10, after a and the
  // nine characters of <size=40>.
  EXPECT_EQ(generator.lines()[0].height, 48);
  EXPECT_EQ(generator.characters()[10].charWidth, 20);
  EXPECT_EQ(generator.verts()[0].position.y, -20) << "a's top on the 40-pixel ascent's baseline";
  EXPECT_EQ(generator.verts()[10 * 4].position.y, 0);
}

TEST_F(TextLayoutFixture, MalformedTagsArePlainText) {
  struct Case {
    std::string text;
    float width;  // preferred width: 10 per plain half-width character
  };
  // The width tells which characters were taken as tags: 10 means only x was laid out. In
  // <size=abc>x</size> nothing is a tag, so all 10 + 1 + 7 = 18 characters count, giving 180. In
  // the crossed case <i> and </i> vanish, and the 3 + 1 + 4 characters of <b>, x and </b> give 80.
  const Case cases[] = {
      {"<b>x</b>", 10},
      {"<b>x", 40},
      {"x</b>", 50},
      {"<u>x</u>", 80},
      {"<B>x</B>", 80},
      {"<b><i>x</b></i>", 80},  // </b> does not close the inner <i>: only <i>x...</i> counts
      {"<size=abc>x</size>", 180},
      {"<size=>x</size>", 150},
      {"<color=#12345>x</color>", 230},
      {"<color=nosuch>x</color>", 230},
      {"<color=#00ff00>x</color>", 10},
      {"<color=#00FF00>x</color>", 10},
      {"<<b>x</b>", 20},
      {"<b>x</b>>", 20},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(generator.GetPreferredWidth(c.text, Settings()), c.width) << c.text;
  }
  TextGenerationSettings plain = Settings();
  plain.richText = false;
  EXPECT_EQ(generator.GetPreferredWidth("<b>x</b>", plain), 80);
}

TEST_F(TextLayoutFixture, WrapsAtSpacesAndAroundFullWidthCharacters) {
  struct Case {
    const char* name;
    std::string text;
    float width;
    std::vector<int> lineStarts;
  };
  // Starts follow from adding widths. "a b c d" in 45: "a b " takes 40 and c would end at 50, so
  // the line breaks after the last space, at 4. The emoji case in 35: a and the first pair take
  // 30, the second pair would reach 50, so it starts the next line at 1 + 2 = 3.
  const Case cases[] = {
      {"at the space", "aaa bbb", 50, {0, 4}},
      {"the last space that fits", "a b c d", 45, {0, 4}},
      {"inside a word too long", "abcdefg", 30, {0, 3, 6}},
      {"exact fit", "abc", 30, {0}},
      {"cjk anywhere", "中文字", 45, {0, 2}},
      {"before full width after latin", "ab中", 25, {0, 2}},
      {"after full width before latin", "中ab", 35, {0, 1}},
      {"a glyph wider than the line", "中", 5, {0}},
      {"zero width: one glyph a line", "abc", 0, {0, 1, 2}},
      {"spaces never wrap", "ab       ", 20, {0}},
      {"tags move with their character", "aaa <b>bbb</b>", 50, {0, 4}},
      {"emoji pair stays whole", "a\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 35, {0, 3}},
      {"newline and wrap", "ab\nabcd", 30, {0, 3, 6}},
      {"final newline opens an empty line", "ab\n", 100, {0, 3}},
  };
  for (const auto& c : cases) {
    Generate(c.text, Wrapped(c.width));
    EXPECT_EQ(LineStarts(), c.lineStarts) << c.name;
  }
  // The moved tag's cursor is that of the character after it, on the new line.
  Generate("aaa <b>bbb</b>", Wrapped(50));
  // Record 4 is the < of the tag and record 7 the first b after it; both report the start of the
  // second line.
  EXPECT_EQ(generator.characters()[4].cursorPos, (Vector2{0, -24}));
  EXPECT_EQ(generator.characters()[7].cursorPos, (Vector2{0, -24}));
}

TEST_F(TextLayoutFixture, LinesStackByHeightAndSpacing) {
  TextGenerationSettings settings = Settings();
  settings.lineSpacing = 1.5f;
  Generate("a\n<size=30>b</size>\nc", settings);
  ASSERT_EQ(generator.lineCount(), 3);
  const auto& lines = generator.lines();
  EXPECT_EQ(lines[0].startCharIdx, 0);
  EXPECT_EQ(lines[1].startCharIdx, 2);
  // The second line starts at 2 and holds 9 + 1 + 7 characters of tags and b, then the line break
  // at 19, so c is record 20.
  EXPECT_EQ(lines[2].startCharIdx, 20);
  EXPECT_EQ(lines[1].height, 36);
  EXPECT_EQ(lines[0].topY, 0);
  // Spacing of 1.5 adds half the line's own height: 12 for the first line of 24, which puts the
  // second at -36. The second is 36 high and takes 54 with its spacing, which puts the third at
  // -90.
  EXPECT_EQ(lines[0].leading, 12);
  EXPECT_EQ(lines[1].topY, -36);
  EXPECT_EQ(lines[2].topY, -36 - 54);
  EXPECT_EQ(generator.characters()[20].cursorPos.y, lines[2].topY);
}

TEST_F(TextLayoutFixture, AnchorPlacesTheBlockAndEachLine) {
  struct Case {
    TextAnchor anchor;
    float x, topY;
  };
  // "ab" is 20 wide, one line 24 high, in a 100 x 100 rectangle around its centre
  const Case cases[] = {
      {TextAnchor::UpperLeft, -50, 50},   {TextAnchor::UpperCenter, -10, 50}, {TextAnchor::UpperRight, 30, 50},
      {TextAnchor::MiddleLeft, -50, 12},  {TextAnchor::MiddleCenter, -10, 12}, {TextAnchor::MiddleRight, 30, 12},
      {TextAnchor::LowerLeft, -50, -26},  {TextAnchor::LowerCenter, -10, -26}, {TextAnchor::LowerRight, 30, -26},
  };
  for (const auto& c : cases) {
    TextGenerationSettings settings = Settings(100, 100);
    settings.pivot = {0.5f, 0.5f};
    settings.textAnchor = c.anchor;
    // The two trailing spaces must not count for alignment. With a width of 20 the right-aligned
    // line starts at 50 - 20 = 30; with the spaces counted it would start at 10.
    Generate("ab  ", settings);
    EXPECT_EQ(generator.characters()[0].cursorPos, (Vector2{c.x, c.topY})) << static_cast<int>(c.anchor);
    EXPECT_EQ(generator.lines()[0].topY, c.topY);
  }
}

TEST_F(TextLayoutFixture, TruncateKeepsWholeLinesThatFit) {
  struct Case {
    float height;
    VerticalWrapMode mode;
    int visible, lines;
  };
  // Each line is 24 high, so 48 holds exactly two and 47 only one. Visible units include the line
  // break that ends a kept line: two lines give "a\nb\n", which is 4.
  const Case cases[] = {
      {50, VerticalWrapMode::Truncate, 4, 2},
      {48, VerticalWrapMode::Truncate, 4, 2},
      {47, VerticalWrapMode::Truncate, 2, 1},
      {10, VerticalWrapMode::Truncate, 0, 0},
      {10, VerticalWrapMode::Overflow, 5, 3},
  };
  for (const auto& c : cases) {
    TextGenerationSettings settings = Settings(100, c.height);
    settings.verticalOverflow = c.mode;
    Generate("a\nb\nc", settings);
    EXPECT_EQ(generator.characterCountVisible(), c.visible) << c.height;
    EXPECT_EQ(generator.lineCount(), c.lines) << c.height;
  }
  // The part that fits, as a label shows it: the first visible units of the text.
  TextGenerationSettings settings = Wrapped(40, 30);
  settings.verticalOverflow = VerticalWrapMode::Truncate;
  Generate("你好世界", settings);
  EXPECT_EQ(Utf16Cut("你好世界", generator.characterCountVisible()), "你好");
}

TEST_F(TextLayoutFixture, PreferredSizes) {
  struct Case {
    const char* name;
    std::string text;
    TextGenerationSettings settings;
    float width, height;
  };
  TextGenerationSettings spaced = Wrapped(40);
  spaced.lineSpacing = 1.5f;
  TextGenerationSettings scaled = Settings();
  scaled.scaleFactor = 2;
  // Preferred width ignores wrapping: "中文字" asks for 60 even when wrapped at 40. Preferred height
  // does wrap, so that text needs three lines, 72. Spacing is added between lines but not after
  // the last: 24 + 12 + 24 = 60.
  const Case cases[] = {
      {"one line per break", "ab\n中文字", Settings(), 60, 48},
      {"height wraps at the width", "ab\n中文字", Wrapped(40), 60, 72},
      {"line spacing between lines", "中文字", spaced, 60, 24 + 12 + 24},
      {"trailing spaces take no width", "ab   ", Settings(), 20, 24},
      {"scale factor in pixels", "ab", scaled, 40, 48},
      {"empty", "", Settings(), 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(generator.GetPreferredWidth(c.text, c.settings), c.width) << c.name;
    EXPECT_EQ(generator.GetPreferredHeight(c.text, c.settings), c.height) << c.name;
  }
  Generate("kept", Settings());
  generator.GetPreferredHeight("other text", Settings());
  EXPECT_EQ(generator.characterCountVisible(), 4) << "preferred sizes leave the records alone";
}

// A font asset's own metrics: advance 7, ascent 8, line height 11, glyphs reaching 3 below
// the baseline and sampling their own corner of the texture.
class FixedFont final : public FontMetrics {
 public:
  // The glyph box starts 1 right of the pen and 3 below the baseline and is 5 by 11, so it ends at
  // 6 and 8 above. Its texture part runs from u 0.5 to 0.75 and v 0.25 to 0.75. Size and style are
  // ignored, so the settings' font size of 20 changes nothing.
  Glyph GetGlyph(char32_t, int, FontStyle) const override { return {7, {1, -3, 5, 11}, {0.5f, 0.25f, 0.25f, 0.5f}}; }
  int Ascent(int) const override { return 8; }
  int LineHeight(int) const override { return 11; }
};

TEST_F(TextLayoutFixture, AFontBringsItsOwnMetrics) {
  const FixedFont font;
  TextGenerationSettings settings = Settings();
  settings.font = &font;
  Generate("ab\nc", settings);
  EXPECT_EQ(generator.characters()[1].cursorPos, (Vector2{7, 0}));
  EXPECT_EQ(generator.lines()[1].topY, -11);
  const auto& b = generator.verts();
  EXPECT_EQ(b[4].position, (Vector3{8, 0, 0})) << "top-left: pen 7 + 1, baseline -8 + 8";
  EXPECT_EQ(b[6].position, (Vector3{13, -11, 0})) << "bottom-right: pen 7 + 6, 3 below the baseline";
  EXPECT_EQ(b[4].uv0, (Vector2{0.5f, 0.75f}));
  EXPECT_EQ(b[6].uv0, (Vector2{0.75f, 0.25f}));
  EXPECT_EQ(generator.GetPreferredWidth("ab", settings), 14);
}

// How the rich-text label reads the records: a placeholder inside a size tag, and a link that
// starts with a colour tag.
TEST_F(TextLayoutFixture, RecordsServeInlinePicturesAndLinks) {
  Generate("ab<size=30>\xE3\x80\x80</size>", Settings());
  // Past "ab" and the nine characters of <size=30>, the wide space is record 11.
  const auto& placeholder = generator.characters()[2 + 2 + 7];
  EXPECT_EQ(placeholder.cursorPos, (Vector2{20, 0}));
  EXPECT_EQ(placeholder.charWidth, 30);
  EXPECT_EQ(generator.lines()[0].height, 36);

  Generate("x<color=#00ff00ff>[ab]</color>", Wrapped(1000));
  // x is record 0 and the colour tag fills 1 to 17, so [ is record 18. A link that starts at the
  // tag therefore starts where its first visible character does.
  EXPECT_EQ(generator.characters()[1].cursorPos, generator.characters()[18].cursorPos);
  float linkWidth = 0;
  // Runs from the opening tag to the end of the text, 17 + 4 + 8 records. Tags have no width, so
  // only the four characters of [ab] add to the sum.
  for (int i = 1; i < 30; ++i) linkWidth += generator.characters()[i].charWidth;
  EXPECT_EQ(linkWidth, 40);
}

}  // namespace
}  // namespace kova::platform
