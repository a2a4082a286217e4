/*
 * Parses a small font descriptor and checks the metrics taken from it, first directly and then
 * through the text generator's layout. Glyph measures are given for the descriptor's own size and
 * scaled to the size asked for; characters without a glyph fall back to the half-width or
 * full-width advance. A table of faulty descriptors checks that parsing names the source and the
 * member at fault.
 */
#include <gtest/gtest.h>

#include "platform/bundles/font.h"
#include "platform/core/exception.h"
#include "platform/testing.h"
#include "platform/ui/text_generator.h"

namespace kova::platform {
namespace {

// "W" gives every glyph member, while the emoji gives only an advance and so exercises the
// defaults.
constexpr const char* kFont = R"({ "size": 20, "ascent": 15, "lineHeight": 25,
  "halfWidthAdvance": 8, "fullWidthAdvance": 18,
  "glyphs": { "W": { "advance": 14, "box": [1, -2, 12, 18], "uv": [0.5, 0, 0.25, 0.25] },
              "😀": { "advance": 22 } } })";

class FontTest : public testing::EngineFixture {};

TEST_F(FontTest, MetricsScaleWithTheSizeAskedFor) {
  auto font = std::make_shared<const FontDescriptorMetrics>(FontData::Parse(kFont, "msyh.font.json"));
  EXPECT_EQ(font->fontSize(), 20);
  // Size 40 is twice the descriptor's 20, so the ascent of 15 becomes 30 and the line height of 25
  // becomes 50.
  EXPECT_EQ(font->Ascent(40), 30);
  EXPECT_EQ(font->LineHeight(40), 50);
  EXPECT_EQ(font->LineHeight(10), 13);  // 12.5 rounds away from zero

  const Glyph w = font->GetGlyph(U'W', 40, FontStyle::Bold);
  EXPECT_FLOAT_EQ(w.advance, 28);
  // The box doubles with the size, but the uv rectangle stays the same, since it is a fraction of
  // the texture. Bold does not widen the advance: 14 * 2 is 28.
  EXPECT_EQ(w.box, (Rect{2, -4, 24, 36}));
  EXPECT_EQ(w.uv, (Rect{0.5f, 0, 0.25f, 0.25f}));

  // The emoji takes four bytes in UTF-8 but is one code point, and its key must count as one
  // character.
  const Glyph emoji = font->GetGlyph(U'\U0001F600', 20, FontStyle::Normal);
  EXPECT_TRUE(font->HasCharacter(U'\U0001F600'));
  EXPECT_FLOAT_EQ(emoji.advance, 22);
  EXPECT_EQ(emoji.box, (Rect{0, 0, 22, 20}));  // defaults: a block one em high at its advance

  EXPECT_FALSE(font->HasCharacter(U'a'));
  // A character without a glyph still gets a usable one: 'a' takes the half-width advance, 8 * 2 =
  // 16, and the ideograph the full-width one, 18 * 2 = 36, with a box as high as the size.
  EXPECT_FLOAT_EQ(font->GetGlyph(U'a', 40, FontStyle::Normal).advance, 16);
  EXPECT_FLOAT_EQ(font->GetGlyph(U'字', 40, FontStyle::Normal).advance, 36);
  EXPECT_EQ(font->GetGlyph(U'字', 40, FontStyle::Normal).box, (Rect{0, 0, 36, 40}));
}

TEST_F(FontTest, TheTextGeneratorLaysOutWithTheFontsAdvances) {
  auto* font = Object::Create<Font>("msyh", std::make_shared<const FontDescriptorMetrics>(FontData::Parse(kFont, "msyh.font.json")));
  TextGenerationSettings settings;
  // The settings hold a plain pointer to the font's metrics, so the font has to outlive their use.
  settings.font = &font->metrics();
  settings.fontSize = 20;
  TextGenerator generator;
  generator.Populate("Wa字", settings);
  const auto characters = generator.characters();
  // Stops the test before the indexing below if too few characters came back.
  ASSERT_GE(characters.size(), 3u);
  EXPECT_FLOAT_EQ(characters[0].charWidth, 14);
  EXPECT_FLOAT_EQ(characters[1].charWidth, 8);
  EXPECT_FLOAT_EQ(characters[2].charWidth, 18);
  // The sum of the three advances: 14 + 8 + 18.
  EXPECT_FLOAT_EQ(generator.GetPreferredWidth("Wa字", settings), 40);
}

TEST(FontDataTest, BadDescriptorsRaiseNamingTheMember) {
  struct Case {
    const char* json;
    const char* reason;
  };
  const Case cases[] = {
      {"[]", "not a JSON object"},
      {R"({"ascent": 1, "lineHeight": 2})", "no \"size\""},
      {R"({"size": 0, "ascent": 1, "lineHeight": 2})", "\"size\""},
      {R"({"size": 12.5, "ascent": 1, "lineHeight": 2})", "whole number"},
      {R"({"size": 12, "ascent": -1, "lineHeight": 2})", "\"ascent\""},
      {R"({"size": 12, "ascent": 1})", "no \"lineHeight\""},
      {R"({"size": 12, "ascent": 1, "lineHeight": 2, "glyphs": []})", "\"glyphs\" is not an object"},
      {R"({"size": 12, "ascent": 1, "lineHeight": 2, "glyphs": {"ab": {"advance": 1}}})", "not one character"},
      {R"({"size": 12, "ascent": 1, "lineHeight": 2, "glyphs": {"a": {}}})", "no \"advance\""},
      {R"({"size": 12, "ascent": 1, "lineHeight": 2, "glyphs": {"a": {"advance": 1, "box": [1, 2]}}})",
       "glyph \"a\" \"box\" is not an array of 4 numbers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      FontData::Parse(c.json, "f.font.json");
      ADD_FAILURE() << "parsed";
    } catch (const FormatException& e) {
      // Searching backwards from position 0 can match only at the start, so this tests that the
      // message begins with the source name.
      EXPECT_EQ(e.Message().rfind("f.font.json: ", 0), 0u) << e.Message();
      EXPECT_NE(e.Message().find(c.reason), std::string::npos) << e.Message();
    }
  }
}

}  // namespace
}  // namespace kova::platform
