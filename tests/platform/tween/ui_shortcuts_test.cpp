/*
 * Runs the tween shortcuts for UI components against live objects and checks the values they write
 * as frames go by. A test starts a tween, steps time in quarter seconds, then reads the component
 * back. The tween's target matters as much as its values, because killing by target and stopping
 * with a destroyed component depend on it. Most expectations at a midpoint use linear ease, so the
 * value is simply the elapsed share of the way from start to end.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/tween.h"
#include "platform/ui/graphics/image.h"
#include "platform/ui/graphics/text.h"
#include "platform/ui/selectables/scroll_rect.h"
#include "platform/ui/selectables/slider.h"
#include "tests/platform/ui/ui_fixture.h"

namespace kova::platform {
namespace {

using testing::Near;
using testing::UiFixture;

// A 400 x 300 parent and a child stretched over it, 100 in from each side.
class UiShortcutsTest : public UiFixture {
 public:
  void SetUp() override {
    UiFixture::SetUp();
    parent = MakeRect("parent");
    parent->SetSizeDelta({400, 300});
    child = MakeRect("child", parent);
    Reset();
  }
  // With the anchors at the parent's corners the size delta is added to the parent's size, so the
  // child measures 400 - 100 = 300 by 300 - 100 = 200. The table test calls this before each case
  // so that no case starts from the values the last one left.
  void Reset() {
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({1, 1});
    child->SetSizeDelta({-100, -100});
    child->SetAnchoredPosition({0, 0});
  }
  RectTransform* parent = nullptr;
  RectTransform* child = nullptr;
};

TEST_F(UiShortcutsTest, RectShortcutsEndOnTheirValuesAimedAtTheRect) {
  struct Case {
    const char* name;
    std::function<Tween(RectTransform*)> start;
    Vector2 anchoredPosition, size;
  };
  // Width and height are those of the resulting rect, not of the size delta: for a width of 120
  // under a 400 wide parent the delta has to end at -280, and for a height of 90 under 300 at
  // -210.
  const Case cases[] = {
      {"anchored position", [](RectTransform* r) { return TweenAnchoredPosition(r, {5, -5}, 1); }, {5, -5}, {300, 200}},
      {"anchored x", [](RectTransform* r) { return TweenAnchoredPositionX(r, 7, 1); }, {7, 0}, {300, 200}},
      {"anchored y", [](RectTransform* r) { return TweenAnchoredPositionY(r, 7, 1); }, {0, 7}, {300, 200}},
      {"size delta", [](RectTransform* r) { return TweenSizeDelta(r, {0, 0}, 1); }, {0, 0}, {400, 300}},
      {"width under stretched anchors", [](RectTransform* r) { return TweenWidth(r, 120, 1); }, {0, 0}, {120, 200}},
      {"height under stretched anchors", [](RectTransform* r) { return TweenHeight(r, 90, 1); }, {0, 0}, {300, 90}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Tween tween = c.start(child);
    // Read before stepping, while the tween is still alive; once it has finished the handle tests
    // false.
    EXPECT_EQ(tween.target(), child);
    StepFrames(4, 0.25);
    EXPECT_FALSE(tween);
    EXPECT_TRUE(Near(child->anchoredPosition(), c.anchoredPosition)) << testing::Text(child->anchoredPosition());
    EXPECT_TRUE(Near(child->rect().size(), c.size)) << testing::Text(child->rect().size());
  }
}

TEST_F(UiShortcutsTest, WidthStartsFromTheCurrentWidthAndSnaps) {
  TweenWidth(child, 301, 1, true).SetEase(Ease::Linear);
  StepFrames(1, 0.25);
  // Snapping rounds the written value to a whole number: a quarter of the way from 300 to 301
  // shows 300, three quarters shows 301.
  EXPECT_EQ(child->rect().width, 300);  // 300.25
  StepFrames(2, 0.25);
  EXPECT_EQ(child->rect().width, 301);  // 300.75
}

TEST_F(UiShortcutsTest, KillingTheRectsTweensStopsThemTransformShortcutsIncluded) {
  TweenAnchoredPositionX(child, 100, 1);
  TweenHeight(child, 10, 1);
  Tween scale = TweenLocalScaleY(child->gameObject()->transform(), 0, 1);
  EXPECT_EQ(scale.target(), child) << "a UI object's transform is its rect transform";
  StepFrames(1, 0.25);
  // The count takes in the scale tween, which was started through the plain transform but has the
  // same object as its target.
  EXPECT_EQ(Tweens::KillByTarget(child), 3);
  const Vector2 stopped = child->anchoredPosition();
  StepFrames(2, 0.25);
  EXPECT_EQ(child->anchoredPosition(), stopped);
}

TEST_F(UiShortcutsTest, CanvasGroupAlphaAimedAtTheGroup) {
  auto* group = child->gameObject()->AddComponent<CanvasGroup>();
  Tween tween = TweenAlpha(group, 0, 0.5f).SetEase(Ease::Linear);
  EXPECT_EQ(tween.target(), group);
  StepFrames(1, 0.25);
  // Half of the 0.5 duration has passed, so alpha is halfway from 1 to 0.
  EXPECT_EQ(group->alpha(), 0.5f);
  StepFrames(1, 0.25);
  EXPECT_EQ(group->alpha(), 0);
  // The cast picks the CanvasGroup overload; a bare nullptr would also match the one that takes a
  // Graphic.
  EXPECT_THROW(TweenAlpha(static_cast<CanvasGroup*>(nullptr), 0, 1), ArgumentNullException);
}

TEST_F(UiShortcutsTest, GraphicShortcutsEndOnTheirColoursAimedAtTheGraphic) {
  // Colour and alpha have separate keys, each a value and a time. At time 1 they give blue with
  // alpha 0.25, which is the end colour expected below.
  const ColorGradient toBlue({{Color{1, 0, 0, 1}, 0}, {Color{0, 0, 1, 1}, 1}}, {{0.5f, 0}, {0.25f, 1}});
  struct Case {
    const char* name;
    std::function<Tween(Graphic*)> start;
    Color expected;
  };
  const Case cases[] = {
      {"colour", [](Graphic* g) { return TweenColor(g, Color{0, 1, 0, 0.5f}, 1); }, Color{0, 1, 0, 0.5f}},
      {"alpha keeps the colour", [](Graphic* g) { return TweenAlpha(g, 0, 1); }, Color{1, 0.5f, 0, 0}},
      {"blendable colour", [](Graphic* g) { return TweenBlendableColor(g, Color{0, 0, 0, 1}, 1); },
       Color{0, 0, 0, 1}},
      {"gradient colour", [toBlue](Graphic* g) { return TweenGradientColor(g, toBlue, 1); }, Color{0, 0, 1, 0.25f}},
  };
  auto* image = child->gameObject()->AddComponent<Image>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same colour; the alpha case relies on it, since it expects red 1
    // and green 0.5 to survive.
    image->SetColor({1, 0.5f, 0, 1});
    Tween tween = c.start(image);
    EXPECT_EQ(tween.target(), image);
    StepFrames(4, 0.25);
    EXPECT_FALSE(tween);
    EXPECT_EQ(image->color(), c.expected);
  }
}

TEST_F(UiShortcutsTest, FillAmountAimedAtTheImage) {
  auto* image = child->gameObject()->AddComponent<Image>();
  Tween tween = TweenFillAmount(image, 0.5f, 1).SetEase(Ease::Linear);
  EXPECT_EQ(tween.target(), image);
  StepFrames(2, 0.25);
  // Halfway from 1 to 0.5.
  EXPECT_EQ(image->fillAmount(), 0.75f);
  Object::Destroy(image);
  StepFrames(2, 0.25);
  EXPECT_FALSE(tween) << "killed once the image is gone";
}

TEST_F(UiShortcutsTest, TypewriterTextKeepsTagsWholeWhenTheTextSupportsRichText) {
  auto* text = child->gameObject()->AddComponent<Text>();
  struct Case {
    bool richText;
    std::vector<std::string> shown;  // after each quarter of the duration
  };
  // The count is the elapsed share of the length, rounded down. Rich text has 5 visible units, so
  // the quarters show 1 (from 1.25), 2 (from 2.5), 3 (from 3.75) and 5. As plain text the string
  // has 24, so they show 6, 12, 18 and 24.
  const Case cases[] = {
      {true, {"<color=red>a</color>", "<color=red>ab</color>", "<color=red>abc</color>", "<color=red>abc</color>de"}},
      {false, {"<color", "<color=red>a", "<color=red>abc</co", "<color=red>abc</color>de"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.richText ? "rich text" : "plain");
    text->SetSupportRichText(c.richText);
    // Emptied before the tween starts, because old text stays visible past the revealed count and
    // the previous case's string would show up in the results.
    text->SetText("");
    Tween tween = TweenText(text, "<color=red>abc</color>de", 1).SetEase(Ease::Linear);
    EXPECT_EQ(tween.target(), text);
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
      StepFrames(1, 0.25);
      shown.push_back(text->text());
    }
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(UiShortcutsTest, SliderValueStepsFireValueChanged) {
  auto* slider = child->gameObject()->AddComponent<Slider>();
  std::vector<float> changes;
  slider->onValueChanged().AddListener([&](float v) { changes.push_back(v); });
  Tween tween = TweenValue(slider, 1, 0.5f).SetEase(Ease::Linear);
  EXPECT_EQ(tween.target(), slider);
  // Three frames run past the 0.5 duration. The third must add no change, so the listener hears
  // just 0.5 and 1.
  StepFrames(3, 0.25);
  EXPECT_EQ(changes, (std::vector<float>{0.5f, 1}));
}

TEST_F(UiShortcutsTest, ScrollViewNormalizedPositionsAimedAtTheScrollView) {
  // A 100 x 100 view over a content 100 wide and 400 high pinned to its top: vertical 1 at
  // anchored y 0, 0 at y 300.
  RectTransform* view = MakeRect("view");
  RectTransform* content = MakeRect("content", view);
  // Anchor and pivot both sit at the top left, so anchored y is how far the content has moved up.
  // Its travel is 400 - 100 = 300.
  content->SetAnchorMin({0, 1});
  content->SetAnchorMax({0, 1});
  content->SetPivot({0, 1});
  content->SetSizeDelta({100, 400});
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->SetContent(content);
  scroll->SetHorizontal(false);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);

  Tween tween = TweenVerticalNormalizedPosition(scroll, 0, 1).SetEase(Ease::Linear);
  EXPECT_EQ(tween.target(), scroll);
  StepFrames(2, 0.25);
  // Normalized 0.5 leaves half of the 300 travel above the view.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 150);
  // The tween moves the content but is aimed at the scroll view, so looking it up by the content
  // finds nothing even while it runs.
  EXPECT_FALSE(Tweens::IsTweening(content));
  StepFrames(2, 0.25);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300);

  // A zero duration applies the end value within the call, so no frame is stepped before the
  // check; y goes from 300 back to 150.
  TweenNormalizedPosition(scroll, {0, 0.5f}, 0);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 150);
  TweenHorizontalNormalizedPosition(scroll, 1, 0);
  EXPECT_EQ(content->anchoredPosition().x, 0) << "the content is no wider than the view";
}

}  // namespace
}  // namespace kova::platform
