#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/selectables/scrollbar.h"
#include "platform/ui/selectables/slider.h"
#include "tests/platform/ui/events/event_recorders.h"

namespace kova::platform::testing {
namespace {

using ::testing::ElementsAre;

class ValueControlTest : public EventSystemFixture {};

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

}  // namespace
}  // namespace kova::platform::testing
