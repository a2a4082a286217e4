/*
 * Checks how a label cuts its text to its rect, tells when the text is too high, reports its size,
 * types text out over frames and answers raycasts. The fixture puts one label on a canvas, sized
 * so that the expected cuts can be counted by hand. Text goes in through SetText or the typewriter
 * and is read back through the label's accessors, while StepFrames moves the tweens on, so nothing
 * waits for real time.
 */
#include "uikit/widgets/c_label.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/bundles/font.h"
#include "platform/tween.h"
#include "tests/uikit/support/toolkit_fixture.h"

namespace kova {
namespace {

using platform::Vector2;

// A label of font size 20 on a 100 x 24 rect (one line of the built-in font: half-width
// characters advance 10 pixels, full-width ones 20, lines are 24 high).
class LabelFixture : public testing::ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    canvas = MakeCanvas();
    label = MakeWidget<CLabel>("Label", canvas->transform(), {100, 24});
    label->SetFontSize(20);
  }
  // A font whose lines are exactly one font size high, so one line is not "over".
  platform::Font* TightFont() {
    platform::FontData data;
    data.size = 20;
    data.ascent = 16;
    data.lineHeight = 20;
    data.halfWidthAdvance = 10;
    data.fullWidthAdvance = 20;
    return platform::Object::Create<platform::Font>("Tight",
                                                    std::make_shared<platform::FontDescriptorMetrics>(data));
  }

  platform::Canvas* canvas = nullptr;
  CLabel* label = nullptr;
};

TEST_F(LabelFixture, ShowTextIsTheBeginningThatFitsTheRect) {
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
  };
  // Ten characters of 10 pixels fill the width of 100, so an eleventh starts a second line, and
  // two lines need 48 of the 24 pixels available. In "abc\ndef" the line break still belongs to
  // the first line and stays in the shown text.
  const Case cases[] = {
      {"fits whole", "abcdefghij", "abcdefghij"},
      {"cut by the rect", "abcdefghijklmno", "abcdefghij"},
      {"empty", "", ""},
      {"two lines, one fits", "abc\ndef", "abc\n"},
      // The emoji (one character, two units) wraps to the second line: the cut falls before it.
      {"pair not split", "abcdefghi\xF0\x9F\x98\x80", "abcdefghi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    label->SetText(c.text);
    EXPECT_EQ(label->ShowText(), c.shown);
  }
}

TEST_F(LabelFixture, IsOverWhenTheTextNeedsMoreThanOneFontSizeOfHeight) {
  // With the built-in font a single line of 24 would already be higher than the font size of 20.
  // Here "abcdefghij" is 100 wide and 20 high, which is not over, while an eleventh character or a
  // line break makes it 40.
  label->SetFont(TightFont());
  struct Case {
    std::string text;
    bool over;
  };
  const Case cases[] = {{"", false}, {"abc", false}, {"abcdefghij", false}, {"abcdefghijk", true}, {"a\nb", true}};
  for (const Case& c : cases) {
    label->SetText(c.text);
    EXPECT_EQ(label->IsOver(), c.over) << c.text;
  }
}

TEST_F(LabelFixture, SizeChangesAreReportedWhenTheGeometryIsMarked) {
  std::vector<Vector2> reported;
  label->AddSizeChange([&](Vector2 size) { reported.push_back(size); });
  EXPECT_TRUE(reported.empty());  // the rebuild inside AddSizeChange comes before the handler
  label->SetText("hello");
  ASSERT_FALSE(reported.empty());
  // The text did not alter the rect, yet a report came: it follows the marking of the geometry,
  // not a difference in size.
  EXPECT_EQ(reported.back(), (Vector2{100, 24}));
  label->SetSize({80, 40});
  EXPECT_EQ(reported.back(), (Vector2{80, 40}));
  label->RemoveSizeChange();
  reported.clear();
  label->SetText("again");
  EXPECT_TRUE(reported.empty());
}

TEST_F(LabelFixture, TheTypewriterRunsToTheEndOrStopsOnTheWholeText) {
  int completed = 0;
  label->SetText("");
  label->PlayDialogicText("<b>hello</b>", 1, platform::Ease::Linear, [&] { ++completed; });
  StepFrames(30);  // half a second
  // Halfway through the second the label holds some part of the text, neither the start nor the
  // end state.
  EXPECT_NE(label->text(), "<b>hello</b>");
  EXPECT_NE(label->text(), "");
  label->StopDialogicText();
  EXPECT_EQ(label->text(), "<b>hello</b>");
  StepFrames(60);
  // Stopping ends the tween without completing it, so the callback stays silent even after the
  // full second has passed.
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(platform::Tweens::IsTweening(label));

  label->PlayDialogicText("abc", 0.5f, platform::Ease::Linear, [&] { ++completed; });
  label->PlayDialogicText("xyz", 0.5f, platform::Ease::Linear, [&] { ++completed; });  // replaces the first
  StepFrames(60);
  EXPECT_EQ(label->text(), "xyz");
  // Both calls raise the same counter, so 1 means that the replaced run never reported completion.
  EXPECT_EQ(completed, 1);
}

TEST_F(LabelFixture, HitsFollowTheAlphaRuleOnlyWhenAsked) {
  auto* group = canvas->gameObject()->AddComponent<platform::CanvasGroup>();
  struct Case {
    bool considerAlpha;
    float groupAlpha;
    float colorAlpha;
    bool hit;
  };
  // The first case has both alphas at 0 and is still hit, because the alpha rule is off. With the
  // rule on, a zero in either the group or the label's own colour is enough to refuse the hit.
  const Case cases[] = {{false, 0, 0, true}, {true, 1, 1, true}, {true, 0, 1, false}, {true, 1, 0, false}};
  for (const Case& c : cases) {
    label->raycastConsiderAlpha = c.considerAlpha;
    group->SetAlpha(c.groupAlpha);
    label->SetAlpha(c.colorAlpha);
    EXPECT_EQ(label->IsRaycastLocationValid({667, 375}, nullptr), c.hit)
        << c.considerAlpha << " " << c.groupAlpha << " " << c.colorAlpha;
  }
}

TEST_F(LabelFixture, DestroyDisposesTheLabelAndDropsItsHandler) {
  int calls = 0;
  label->AddSizeChange([&](Vector2) { ++calls; });
  platform::Object::DestroyImmediate(label->gameObject());
  EXPECT_EQ(calls, 0);
  // The label is destroyed by now; its pointer serves as an address to compare and must not be
  // dereferenced.
  EXPECT_EQ(host().disposed, std::vector<platform::Object*>{label});
}

}  // namespace
}  // namespace kova
