#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/selectables/scrollbar.h"
#include "platform/ui/selectables/slider.h"
#include "tests/platform/ui/events/event_recorders.h"

namespace kova::platform::testing {
namespace {

using ::testing::ElementsAre;

class ValueControlTest : public HitBoxFixture {
 protected:
  // A root rect at the screen's bottom-left corner (its world space is screen pixels).
  static RectTransform* Track(GameObject* object, const Vector2& size) {
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetPivot({0, 0});
    rect->SetSizeDelta(size);
    return rect;
  }
  static RectTransform* Part(const std::string& name, RectTransform* parent, const Vector2& sizeDelta) {
    auto* rect = GameObject::Create(name)->AddComponent<RectTransform>();
    rect->SetParent(parent, false);
    rect->SetSizeDelta(sizeDelta);
    return rect;
  }
};

TEST_F(ValueControlTest, SliderClampsRoundsAndReportsOnlyChanges) {
  auto* slider = GameObject::Create("slider")->AddComponent<Slider>();
  std::vector<float> changes;
  slider->onValueChanged().AddListener([&](float v) { changes.push_back(v); });

  slider->SetValue(0.25f);
  slider->SetValue(0.25f);
  slider->SetValue(3);      // clamped to 1
  slider->SetValue(std::nanf(""));
  slider->SetMaxValue(10);  // 1 stays inside: no change
  slider->SetWholeNumbers(true);
  slider->SetValue(6.6f);   // rounded to 7
  slider->SetMaxValue(5);   // clamps 7 to 5
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
  slider->SetNormalizedValue(0.5f);  // 2.5 rounds to 3

  EXPECT_THAT(changes, ElementsAre(0.25f, 1.0f, 7.0f, 5.0f, 3.0f));
}

TEST_F(ValueControlTest, ScrollbarSnapsToItsSteps) {
  auto* bar = GameObject::Create("bar")->AddComponent<Scrollbar>();
  std::vector<float> changes;
  bar->onValueChanged().AddListener([&](float v) { changes.push_back(v); });

  bar->SetValue(0.3f);
  bar->SetNumberOfSteps(3);  // 0, 0.5, 1: 0.3 snaps to 0.5
  bar->SetValue(0.6f);       // 0.5 again: no change
  bar->SetValue(-2);
  bar->SetValueWithoutNotify(1);
  bar->SetSize(1.5f);

  EXPECT_THAT(changes, ElementsAre(0.3f, 0.5f, 0.0f));
  EXPECT_EQ(bar->value(), 1);
  EXPECT_EQ(bar->size(), 1);
}

TEST_F(ValueControlTest, SliderFollowsPressAndDragAndPlacesFillAndHandle) {
  GameObject* object = Box("slider", {0, 0, 200, 20});
  RectTransform* track = Track(object, {200, 20});
  auto* slider = object->AddComponent<Slider>();
  slider->SetFillRect(Part("fill", track, {0, 20}));
  slider->SetHandleRect(Part("handle", track, {20, 20}));

  struct Case {
    Slider::Direction direction;
    float pressX;
    float value;
  };
  const Case cases[] = {
      {Slider::Direction::LeftToRight, 50, 0.25f},
      {Slider::Direction::RightToLeft, 50, 0.75f},
      {Slider::Direction::LeftToRight, 0, 0},
  };
  for (const Case& c : cases) {
    slider->SetDirection(c.direction);
    Click(0, {c.pressX, 10});
    EXPECT_FLOAT_EQ(slider->value(), c.value) << c.pressX;
  }

  slider->SetDirection(Slider::Direction::LeftToRight);
  slider->SetValue(0.75f);  // the handle's centre at x 150
  EXPECT_FLOAT_EQ(slider->handleRect()->anchorMin().x, 0.75f);
  EXPECT_FLOAT_EQ(slider->fillRect()->anchorMax().x, 0.75f);
  EXPECT_FLOAT_EQ(slider->fillRect()->anchorMin().x, 0);
  PointerDown(0, {155, 10});  // on the handle, 5 right of its centre: the value stays
  StepFrames();
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  PointerMove(0, {105, 10});  // moves from the first pixel on
  StepFrames();
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  PointerMove(0, {400, 10});  // past the end: clamped
  StepFrames();
  EXPECT_FLOAT_EQ(slider->value(), 1);
  PointerUp(0);
  StepFrames();
}

TEST_F(ValueControlTest, ScrollbarHandleDragsAndTrackPressesStep) {
  GameObject* object = Box("bar", {0, 0, 100, 20});
  RectTransform* track = Track(object, {100, 20});
  auto* bar = object->AddComponent<Scrollbar>();
  bar->SetHandleRect(Part("handle", track, {0, 0}));
  bar->SetSize(0.2f);  // the handle covers x 0 to 20
  EXPECT_FLOAT_EQ(bar->handleRect()->anchorMax().x, 0.2f);

  PointerDown(0, {10, 10});
  StepFrames();
  PointerMove(0, {50, 10});  // the handle's centre to 50: its low edge at 40 of 80
  StepFrames();
  PointerUp(0);
  StepFrames();
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  EXPECT_FLOAT_EQ(bar->handleRect()->anchorMin().x, 0.4f);

  Click(0, {95, 10});  // beside the handle: one handle length on
  EXPECT_FLOAT_EQ(bar->value(), 0.7f);
  Click(0, {5, 10});
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);

  bar->SetDirection(Scrollbar::Direction::RightToLeft);
  EXPECT_FLOAT_EQ(bar->handleRect()->anchorMin().x, 0.4f);
  bar->SetValue(0);
  EXPECT_FLOAT_EQ(bar->handleRect()->anchorMin().x, 0.8f);  // value 0 at the right end
}

}  // namespace
}  // namespace kova::platform::testing
