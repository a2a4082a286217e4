/*
 * Checks how a rich-text label turns markup into plain text plus symbols for pictures, emoji and
 * links. Parsing swaps each picture or emoji tag for a blank placeholder and records where every
 * symbol starts. Layout then uses those starts to place the sprites, measure the links and add the
 * underlines to the mesh. Position checks therefore need a layout through Mesh() after the text is
 * set, and animated emoji also need engine frames.
 */
#include "uikit/richtext/c_rich_label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/uikit/richtext/rich_label_fixture.h"
#include "uikit/controls/c_button_effect.h"
#include "uikit/richtext/html_util.h"

namespace kova {
namespace {

using platform::Rect;

class CRichLabelTest : public testing::RichLabelFixture {
 protected:
  template <class T>
  T& Symbol(std::size_t i) {
    // The cast is unchecked, so the caller must know from the markup which kind of symbol stands
    // at this index. An index past the end throws.
    return static_cast<T&>(*label->Symbols().at(i));
  }
  // The underline quads: what the mesh holds past one quad per unit of the text.
  std::vector<platform::UIVertex> Underlines() {
    // The layout has to run before the generator is asked for its vertex count, because both
    // numbers must come from the same pass. Text quads come first in the mesh, so the rest are
    // underlines.
    const auto& verts = Mesh().vertices;
    const std::size_t text = label->cachedTextGenerator().verts().size();
    return {verts.begin() + static_cast<std::ptrdiff_t>(text), verts.end()};
  }
};

struct ParseCase {
  const char* what;
  std::string markup;
  std::string text;                  // what the text component gets
  std::vector<HtmlType> kinds;       // the symbols, in order
  // Starts count UTF-16 units in the produced text, engine tags included. In "three kinds" the
  // first blank follows the 9 units of "<size=24>", "k" is at 9 + 1 + 7 = 17, and the last blank
  // is at 18 + 9 = 27.
  std::vector<std::int32_t> starts;  // their start units
};

// A placeholder gets a size tag only when its size differs from the label's font size of 20, so
// the size 20 image is a bare blank. A tag whose numbers cannot be read, or a text that is not
// valid UTF-8, is passed on unchanged and yields no symbols.
TEST_F(CRichLabelTest, ParsingCutsTheToolkitTagsOutAndKeepsEverythingElse) {
  const std::string blank = HtmlUtil::BLANK;
  const std::vector<ParseCase> cases = {
      {"image of the font size", HtmlUtil::Img("A.x", 1, 20), blank, {HtmlType::Image}, {0}},
      {"image of size 30 after two characters", "ab" + HtmlUtil::Img("A.x", 1, 30),
       "ab<size=30>" + blank + "</size>", {HtmlType::Image}, {11}},
      {"size 100 after two full-width characters", "你好" + HtmlUtil::Emo("&1;", 1, 100),
       "你好<size=100>" + blank + "</size>", {HtmlType::Emoji}, {12}},
      {"a link keeps its text and tags", "x" + HtmlUtil::Link("go", "t", "ff0000", false) + "y",
       "x<color=#ff0000ff>go</color>y", {HtmlType::Link}, {1}},
      {"a surrogate pair counts two units", "😀" + HtmlUtil::Img("A.x", 1, 20), "😀" + blank, {HtmlType::Image}, {2}},
      {"three kinds", HtmlUtil::Img("A.x") + "<a href=l>k</a>" + HtmlUtil::Emo("&1;"),
       "<size=24>" + blank + "</size>k<size=24>" + blank + "</size>", {HtmlType::Image, HtmlType::Link, HtmlType::Emoji},
       {9, 17, 27}},
      {"engine tags pass", "<b>b</b><color=#ffffffff>w</color>", "<b>b</b><color=#ffffffff>w</color>", {}, {}},
      {"unmatched and unknown tags stay", "<img src=a /><a href=x>open<emo name=x size=2 /><u>",
       "<img src=a /><a href=x>open<emo name=x size=2 /><u>", {}, {}},
      {"a size past nine digits stays plain", "<img src=A.x scale=1 size=1234567890 click=  />",
       "<img src=A.x scale=1 size=1234567890 click=  />", {}, {}},
      {"a scale past the float range stays plain", "<emo name=e scale=" + std::string(400, '9') + " size=2 />",
       "<emo name=e scale=" + std::string(400, '9') + " size=2 />", {}, {}},
      {"invalid UTF-8 is plain text", "\xff" + HtmlUtil::Img("A.x"), "\xff" + HtmlUtil::Img("A.x"), {}, {}},
      {"a lone surrogate is plain text", "\xed\xa0\x80" + HtmlUtil::Img("A.x"), "\xed\xa0\x80" + HtmlUtil::Img("A.x"), {}, {}},
      {"empty", "", "", {}, {}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.what);
    // One label serves all the cases, so each parse also has to clear the symbols of the case
    // before it.
    label->SetHtmlText(c.markup);
    EXPECT_EQ(label->text(), c.text);
    ASSERT_EQ(label->Symbols().size(), c.kinds.size());
    for (std::size_t i = 0; i < c.kinds.size(); ++i) {
      EXPECT_EQ(label->Symbols()[i]->type, c.kinds[i]);
      EXPECT_EQ(label->Symbols()[i]->startIndex, c.starts[i]);
    }
    EXPECT_EQ(label->HasLink(), std::find(c.kinds.begin(), c.kinds.end(), HtmlType::Link) != c.kinds.end());
    Mesh();  // lays out without failing
  }
}

TEST_F(CRichLabelTest, ALinkTakesItsUnderlineColourFromItsFirstReadableColourTag) {
  label->SetColor({0.2f, 0.2f, 0.2f, 1});
  label->SetHtmlText("<a href=a><color=#FF000080>r</color></a><a href=b><color=#00ff00>g</color></a><a href=c>p</a>");
  // Only the eight-digit colour is readable. The six-digit one of the second link lacks the alpha
  // pair, and the third link has no colour tag, so both take the label's own colour.
  EXPECT_EQ(Symbol<LinkSymbol>(0).color, (platform::Color{1, 0, 0, 128 / 255.0f}));
  EXPECT_EQ(Symbol<LinkSymbol>(1).color, (platform::Color{0.2f, 0.2f, 0.2f, 1}));
  EXPECT_EQ(Symbol<LinkSymbol>(2).color, (platform::Color{0.2f, 0.2f, 0.2f, 1}));
  EXPECT_EQ(Symbol<LinkSymbol>(0).linkStr, "a");
  EXPECT_EQ(Symbol<LinkSymbol>(0).ToString(), "[LinkSymbol]:linkStr:a   content:<color=#FF000080>r</color>   Size:20");
}

// Releasing pushes pictures 0, 1, 2 in that order, so the next text takes 2 first, then 1, and
// leaves 0 pooled and inactive.
TEST_F(CRichLabelTest, SymbolsGoBackToTheirPoolsAndAreReusedLastInFirstOut) {
  const std::string three = HtmlUtil::Img("A.x", 1, 20, "c1") + HtmlUtil::Img("A.x", 1, 20, "c2") + HtmlUtil::Img("A.x");
  label->SetHtmlText(three);
  std::vector<CSprite*> pictures;
  for (int i = 0; i < 3; ++i) pictures.push_back(Symbol<ImageSymbol>(i).sprite.Get());
  label->SetHtmlText(three);  // the same text: nothing happens
  EXPECT_EQ(Symbol<ImageSymbol>(0).sprite.Get(), pictures[0]);
  label->SetHtmlText(HtmlUtil::Img("A.x", 2, 20, "d") + HtmlUtil::Img("A.x"));
  EXPECT_EQ(label->PooledImages(), 1u);
  // Picture 2 last served a tag without a click value and now gets one, while picture 1 goes the
  // opposite way. Reuse must therefore set the click state in both directions.
  EXPECT_EQ(Symbol<ImageSymbol>(0).sprite.Get(), pictures[2]);
  EXPECT_EQ(Symbol<ImageSymbol>(1).sprite.Get(), pictures[1]);
  EXPECT_FALSE(pictures[0]->gameObject()->activeSelf());
  // The reused clickable picture: enabled again, pressed around its scale.
  ImageSymbol& clickable = Symbol<ImageSymbol>(0);
  EXPECT_TRUE(clickable.sprite->raycastTarget());
  EXPECT_TRUE(clickable.Button()->enabled());
  EXPECT_EQ(clickable.sprite->transform()->localScale(), platform::Vector3(2, 2, 2));
  // The press effect holds its own copy of the scale. It has to follow the new scale 2, since this
  // picture was last used at scale 1.
  EXPECT_EQ(clickable.sprite->GetComponent<CButtonEffect>()->orginScale, platform::Vector3(2, 2, 2));
  // A reused picture with the one-space click value does not react.
  EXPECT_FALSE(Symbol<ImageSymbol>(1).sprite->raycastTarget());
  EXPECT_FALSE(Symbol<ImageSymbol>(1).Button()->enabled());
  // Three children in total means that the second text created no new objects and that the pooled
  // picture stays under the label.
  EXPECT_EQ(label->transform()->childCount(), 3);
}

TEST_F(CRichLabelTest, PicturesSitOnTheirPlaceholdersByTheAlignment) {
  struct AlignCase {
    AlignType align;
    float raise;  // above the line bottom, for a 16-unit picture in a 24-unit line
  };
  for (const AlignCase& c : {AlignCase{AlignType::Bottom, 0}, AlignCase{AlignType::Center, 4}, AlignCase{AlignType::Top, 8}}) {
    label->SetAlign(c.align);
    // Bottom and Center get the same text, and setting an unchanged text does nothing, so there
    // the alignment alone has to move the picture. Top drops the trailing space and is parsed
    // anew.
    label->SetHtmlText("ab" + HtmlUtil::Emo("&1;", 1, 20) + (c.align == AlignType::Top ? "" : " "));
    Mesh();
    StepFrames(2, 0.07);  // the first frame shows: 16 high
    EmojiSymbol& emoji = Symbol<EmojiSymbol>(0);
    // Line top 50, 24 high; the blank after "ab" starts at x -80 and is 20 wide.
    EXPECT_EQ(emoji.localPosition, platform::Vector3(-70, 26, 0));
    // The symbol's own position is the middle of the blank, -80 + 20 / 2 = -70, on the line
    // bottom, 50 - 24 = 26. Alignment leaves it alone and raises just the sprite: by (24 - 16) / 2
    // = 4 for Center and 24 - 16 = 8 for Top.
    EXPECT_FLOAT_EQ(emoji.lineHeight, 24);
    EXPECT_EQ(emoji.sprite->transform()->localPosition(), platform::Vector3(-70, 26 + c.raise, 0));
    EXPECT_TRUE(emoji.sprite->gameObject()->activeSelf());
  }
}

TEST_F(CRichLabelTest, EmojiFramesPlayAndAnUnknownNameIsLoggedOncePerShow) {
  label->SetHtmlText(HtmlUtil::Emo("&1;", 1, 20));
  EmojiSymbol& emoji = Symbol<EmojiSymbol>(0);
  ASSERT_NE(emoji.SpriteAnimation(), nullptr);
  EXPECT_EQ(emoji.SpriteAnimation()->FramesPerSecond(), 10);
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) {
    StepFrames(1, 0.07);
    shown.push_back(emoji.sprite->SpriteName());
  }
  // The sprite has no name until the first advance, which happens at 0.14 s and goes from index 0
  // to e_2. The third step reaches e_3, and the fourth has only 0.08 s saved up, so nothing
  // changes.
  EXPECT_EQ(shown, (std::vector<std::string>{"", "e_2", "e_3", "e_3"}));
  label->SetHtmlText(HtmlUtil::Emo("&404;"));
  // The whole log is compared, so a second report of the same missing name would fail here. The
  // sprite object is switched off, as there is nothing to show.
  EXPECT_EQ(host().infoLines, std::vector<std::string>{"找不到表情：&404;"});
  EXPECT_FALSE(Symbol<EmojiSymbol>(0).sprite->gameObject()->activeSelf());
}

TEST_F(CRichLabelTest, ALinkIsMeasuredPerLineAndUnderlinedBelowItsCharacters) {
  label->SetHtmlText("abcd" + HtmlUtil::Link("ef", "one", "00ff00", false) + "gh");
  LinkSymbol& link = Symbol<LinkSymbol>(0);
  const std::vector<platform::UIVertex> bars = Underlines();
  // The tag's first character has the cursor of "e": x -60.
  ASSERT_EQ(link.linkRects, (std::vector<Rect>{{-60, 26, 20, 24}}));
  ASSERT_EQ(bars.size(), 4u);
  // One font size below the line top (50), a tenth of it thick, in the link's colour.
  EXPECT_EQ(bars[0].position, platform::Vector3(-60, 32, 0));
  EXPECT_EQ(bars[1].position, platform::Vector3(-40, 32, 0));
  EXPECT_EQ(bars[2].position, platform::Vector3(-40, 30, 0));
  EXPECT_EQ(bars[3].position, platform::Vector3(-60, 30, 0));
  EXPECT_EQ(bars[0].color, (platform::Color32{0, 255, 0, 255}));
  // The middle half of the full-block glyph.
  EXPECT_EQ(bars[0].uv0, platform::Vector2(0.25f, 0.75f));
  EXPECT_EQ(bars[2].uv0, platform::Vector2(0.75f, 0.25f));

  // Ten letters fill the 200-unit line: a link from the ninth letter on wraps after two.
  label->SetWidth(100);
  label->SetHtmlText("aaaaaaaa<a href=w>bbbbbb</a>");
  Mesh();
  // At width 100 a line runs from -50 to 50. Eight letters end at 30, so two of the six link
  // letters fit there, and the other four start the next line at -50, 40 wide and 24 lower.
  EXPECT_EQ(Symbol<LinkSymbol>(0).linkRects, (std::vector<Rect>{{30, 26, 20, 24}, {-50, 2, 40, 24}}));
  EXPECT_EQ(Underlines().size(), 8u);
}

TEST_F(CRichLabelTest, TextCutByTheRectLeavesLaterSymbolsUnplacedAndTheirLinksWithoutRects) {
  label->SetHtmlText("a\nb\n<a href=z>zz</a>" + HtmlUtil::Img("A.x", 1, 20));
  Mesh();
  ASSERT_EQ(Symbol<LinkSymbol>(0).linkRects.size(), 1u);
  // This must be a copy, because it is compared with the symbol's position after the next layout.
  const platform::Vector3 placed = Symbol<ImageSymbol>(1).localPosition;
  // Two lines fit 50 units: the third is cut off by the next layout.
  label->SetHeight(50);
  // Underlines() runs the layout with the new height. Two lines take 48 of the 50 units, so the
  // link loses its rects and its underline, while the image keeps the position from the earlier
  // layout.
  EXPECT_TRUE(Underlines().empty());
  EXPECT_TRUE(Symbol<LinkSymbol>(0).linkRects.empty());
  EXPECT_EQ(Symbol<ImageSymbol>(1).localPosition, placed);
}

}  // namespace
}  // namespace kova
