// The sprite-glyph label over a symbol font of real atlas sprites: glyph centres per alignment,
// the exact right edge, empty and keyless texts, control characters, keys of several units,
// widget reuse, deferred layout while not playing, and font, spacing and relayout changes.
#include "uikit/widgets/c_image_label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app.h"
#include "tests/uikit/support/toolkit_fixture.h"
#include "tests/uikit/widgets/atlas_samples.h"

namespace kova {
namespace {

// Lays labels out in a 100 x 50 widget with glyphs 10, 20 and 30 wide, small enough numbers to
// work out each glyph's centre by hand.
class CImageLabelTest : public testing::ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    canvas = MakeCanvas();
    CAtlas* atlas = testing::AddAtlas(host(), "Digits", {{"w20", 20, 12}, {"w30", 30, 40}, {"w10", 10, 8}});
    // "10" is listed before "0", and no key "1" exists, so the text "10" becomes one 30-wide
    // glyph.
    font = MakeFont(atlas, {{"a", "w20"}, {"b", "w30"}, {"c", "w10"}, {"10", "w30"}, {"0", "w10"}});
    label = MakeWidget<CImageLabel>("Label", canvas->transform(), {100, 50});
    label->SetFont(font);
  }
  void TearDown() override {
    // One test turns playing off, and the flag is global, so it is put back even when that test
    // fails.
    platform::Application::SetPlaying(true);
    ToolkitFixture::TearDown();
  }
  static CFont* MakeFont(CAtlas* atlas, const std::vector<std::pair<std::string, std::string>>& keys) {
    auto* f = platform::GameObject::Create("Font")->AddComponent<CFont>();
    f->atlas = atlas;
    // Keys are added in the order given, which is also the order in which the font tries them.
    for (const auto& [key, sprite] : keys) f->AddSymbol(key, sprite);
    return f;
  }
  std::vector<float> Centres() const {
    std::vector<float> xs;
    // The anchored x is measured from the label's left edge, since the glyphs are anchored at (0,
    // 0.5).
    for (const auto& g : label->Glyphs()) xs.push_back(g->rectTransform()->anchoredPosition().x);
    return xs;
  }
  std::vector<std::string> Sprites() const {
    std::vector<std::string> names;
    for (const auto& g : label->Glyphs()) names.push_back(g->SpriteName());
    return names;
  }

  platform::Canvas* canvas = nullptr;
  CFont* font = nullptr;
  CImageLabel* label = nullptr;
};

TEST_F(CImageLabelTest, GlyphsAreCentredPerAlignment) {
  struct Case {
    CImageLabel::AlignType align;
    std::vector<float> centres;
  };
  const Case cases[] = {
      {CImageLabel::AlignType::Left, {10, 32, 54}},
      {CImageLabel::AlignType::Center, {28, 50, 72}},
      {CImageLabel::AlignType::Right, {46, 68, 90}},
  };
  label->SetSpace(2);
  label->SetText("aaa");
  // Three glyphs of 20 and two gaps of 2 make 64. Centred, the row starts at (100 - 64) / 2 = 18,
  // so the first centre is 28; right-aligned it starts at 36, and the first centre is 46.
  EXPECT_FLOAT_EQ(label->totalLength(), 64);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    // Only the alignment changes here, so setting it must move the existing glyphs without a new
    // SetText.
    label->SetAlign(c.align);
    EXPECT_EQ(Centres(), c.centres);
    for (const auto& g : label->Glyphs()) {
      EXPECT_FLOAT_EQ(g->rectTransform()->anchoredPosition().y, 0);
      EXPECT_EQ(g->gameObject()->name(), "Symbol");
      EXPECT_FALSE(g->raycastTarget());
      EXPECT_EQ(g->rectTransform()->anchorMin(), (platform::Vector2{0, 0.5f}));
    }
  }
}

TEST_F(CImageLabelTest, ARightAlignedRowEndsExactlyAtTheRightEdge) {
  label->SetAlign(CImageLabel::AlignType::Right);
  label->SetSpace(3);
  label->SetText("bac");  // 30, 20 and 10 wide
  const auto& glyphs = label->Glyphs();
  ASSERT_EQ(glyphs.size(), 3u);
  // Glyph positions are centres, so half the width is added to reach the edge. The widths differ
  // on purpose: a layout using one common width would miss the edge.
  const float right = glyphs.back()->rectTransform()->anchoredPosition().x + glyphs.back()->Width() / 2;
  EXPECT_FLOAT_EQ(right, 100);
  const float left = glyphs.front()->rectTransform()->anchoredPosition().x - glyphs.front()->Width() / 2;
  // The row is 30 + 20 + 10 plus two gaps of 3, 66 in all, so it starts at 34.
  EXPECT_FLOAT_EQ(left, 100 - label->totalLength());
}

TEST_F(CImageLabelTest, TextsWithoutGlyphsTakeNoRoom) {
  struct Case {
    std::string text;
    std::vector<std::string> sprites;
    float total;
  };
  // The total is the glyph widths plus one gap per glyph, less one gap at the end. "100" gives 30
  // + 2 + 10 + 2 - 2 = 42, and a text without matches gives 0 - 2 = -2. The empty text is the
  // exception and gives 0.
  const Case cases[] = {
      {"", {}, 0},
      {"xyz", {}, -2},                    // no key at all: minus the spacing
      {"a\nb\tc", {"w20", "w30", "w10"}, 64},  // control characters skipped
      {"a za", {"w20", "w20"}, 42},       // characters without a key take no room
      {"10", {"w30"}, 30},                // one glyph for the key of two units
      {"100", {"w30", "w10"}, 42},
  };
  label->SetSpace(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    label->SetText(c.text);
    EXPECT_EQ(Sprites(), c.sprites);
    EXPECT_FLOAT_EQ(label->totalLength(), c.total);
  }
}

TEST_F(CImageLabelTest, TheFontsKeyOrderDecides) {
  // Here "1" comes before "10" and wins, so the longer key is not reached and "0" is matched on
  // its own.
  CFont* shortFirst = MakeFont(font->atlas.Get(), {{"1", "w10"}, {"10", "w30"}, {"0", "w20"}});
  label->SetFont(shortFirst);
  label->SetText("10");
  EXPECT_EQ(Sprites(), (std::vector<std::string>{"w10", "w20"}));
}

TEST_F(CImageLabelTest, RelayoutsReuseTheWidgets) {
  label->SetText("abc");
  std::vector<CSprite*> first;
  // The raw pointers are kept to compare identity later: the same widgets must come back, not just
  // equal ones.
  for (const auto& g : label->Glyphs()) first.push_back(g.Get());
  label->SetText("ca");
  ASSERT_EQ(label->Glyphs().size(), 2u);
  EXPECT_EQ(label->Glyphs()[0].Get(), first[0]);  // taken back in order
  EXPECT_EQ(label->Glyphs()[1].Get(), first[1]);
  EXPECT_FALSE(first[2]->enabled());  // pooled: draws nothing
  label->SetText("abcab");
  // Three widgets are reused and two are created, so five children in all. A layout that dropped
  // its old widgets would leave more.
  EXPECT_EQ(label->transform()->childCount(), 5);
  label->SetText("");
  for (CSprite* g : first) EXPECT_FALSE(g->enabled());
}

TEST_F(CImageLabelTest, SpaceMeasuresTheRowAgainBeforePlacingIt) {
  label->SetAlign(CImageLabel::AlignType::Center);
  label->SetText("aaa");
  EXPECT_EQ(Centres(), (std::vector<float>{30, 50, 70}));
  label->SetSpace(2);
  EXPECT_FLOAT_EQ(label->totalLength(), 64);
  // Placing the row by the old length of 60 would start it at 20 and give 30, 52 and 74, which is
  // off centre.
  EXPECT_EQ(Centres(), (std::vector<float>{28, 50, 72}));
}

TEST_F(CImageLabelTest, SameTextLaysOutOnceAndRefreshLaysOutAgain) {
  label->SetText("ab");
  CSprite* glyph = label->Glyphs()[0].Get();
  glyph->SetSpriteName("w10");  // a change only a new layout undoes
  // Setting the same text returns without a layout, so the sprite changed by hand survives.
  // RefreshLabel is the way to force a layout for an unchanged text.
  label->SetText("ab");
  EXPECT_EQ(glyph->SpriteName(), "w10");
  label->RefreshLabel();
  EXPECT_EQ(label->Glyphs()[0]->SpriteName(), "w20");
}

TEST_F(CImageLabelTest, ANewFontRelaysTheTextWithItsGlyphs) {
  label->SetText("a");
  CFont* other = MakeFont(font->atlas.Get(), {{"a", "w30"}});
  // Setting the font alone lays the current text out again, so "a" now shows the new font's
  // sprite.
  label->SetFont(other);
  EXPECT_EQ(Sprites(), (std::vector<std::string>{"w30"}));
  auto* empty = MakeWidget<CImageLabel>("Empty", canvas->transform(), {100, 50});
  empty->SetFont(other);
  EXPECT_TRUE(empty->Glyphs().empty());
  // A label that has no text creates no glyph widgets when it gets a font.
  EXPECT_EQ(empty->transform()->childCount(), 0);
}

TEST_F(CImageLabelTest, WithoutAFontTheOldGlyphsStay) {
  auto* bare = MakeWidget<CImageLabel>("Bare", canvas->transform(), {100, 50});
  bare->SetText("abc");
  EXPECT_TRUE(bare->Glyphs().empty());
  // The text is stored although nothing can be laid out without a font.
  EXPECT_EQ(bare->Text(), "abc");
}

TEST_F(CImageLabelTest, WhileNotPlayingTheFrameLaysTheTextOut) {
  // While not playing, SetText only stores the text; the glyphs appear with the next frame. Code
  // that reads them straight after SetText in this mode finds none.
  platform::Application::SetPlaying(false);
  label->SetText("ab");
  EXPECT_TRUE(label->Glyphs().empty());
  StepFrames(1);
  EXPECT_EQ(Sprites(), (std::vector<std::string>{"w20", "w30"}));
}

}  // namespace
}  // namespace kova
