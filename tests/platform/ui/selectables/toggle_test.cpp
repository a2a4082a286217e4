/*
 * Drives toggles in a group through simulated clicks and through their setters, and compares the
 * log of value changes with an exact list, so both the order and the number of reports count. The
 * fixture hooks one listener to each of its three toggles, and the tests read that log together
 * with the state kept by the group and the toggles. Where preparation logs entries of its own, the
 * log is cleared before the step under test.
 */
#include "platform/ui/selectables/toggle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/selectables/toggle_group.h"
#include "tests/platform/ui/events/event_recorders.h"

namespace kova::platform::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Three toggles side by side in one group, each 100 pixels wide; their changes are logged
// as "name=on" or "name=off".
class ToggleGroupTest : public HitBoxFixture {
 protected:
  void SetUp() override {
    HitBoxFixture::SetUp();
    group_ = GameObject::Create("group")->AddComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
      const std::string name = "t" + std::to_string(i);
      Toggle* toggle = Box(name, {100.0f * static_cast<float>(i), 0, 100, 100})->AddComponent<Toggle>();
      // Joining comes before the listener is added, so the log starts empty whatever joining
      // reports.
      toggle->SetGroup(group_);
      // The name is captured by copy because the loop's string is gone by the time the listener
      // runs.
      toggle->onValueChanged().AddListener([this, name](bool on) { changes_.push_back(name + (on ? "=on" : "=off")); });
      toggles_.push_back(toggle);
    }
  }
  // Aims at the middle of box i: for 2 that is x 250, y 50.
  void ClickToggle(int i) { Click(0, {100.0f * static_cast<float>(i) + 50, 50}); }

  ToggleGroup* group_ = nullptr;
  std::vector<Toggle*> toggles_;
  std::vector<std::string> changes_;
};

TEST_F(ToggleGroupTest, ClickTurnsItsToggleOnAndTheOtherOff) {
  ClickToggle(0);
  ClickToggle(2);

  EXPECT_THAT(changes_, ElementsAre("t0=on", "t0=off", "t2=on"));
  EXPECT_THAT(group_->ActiveToggles(), ElementsAre(toggles_[2]));
}

TEST_F(ToggleGroupTest, ClickOnTheToggleThatIsOnReportsOnAgainUnlessSwitchingOffIsAllowed) {
  ClickToggle(1);
  ClickToggle(1);
  EXPECT_THAT(changes_, ElementsAre("t1=on", "t1=on"));
  EXPECT_TRUE(toggles_[1]->isOn());

  changes_.clear();
  group_->SetAllowSwitchOff(true);
  ClickToggle(1);
  EXPECT_THAT(changes_, ElementsAre("t1=off"));
  EXPECT_FALSE(group_->AnyTogglesOn());
}

TEST_F(ToggleGroupTest, SettersReportOnlyRealChanges) {
  toggles_[0]->SetIsOn(true);
  toggles_[0]->SetIsOn(true);    // unchanged
  toggles_[0]->SetIsOn(false);   // the group keeps its last toggle on, silently
  toggles_[1]->SetIsOnWithoutNotify(true);  // t0 still reports going off

  // The only off entry comes from t1 taking over: the refused SetIsOn(false) and t1's silent
  // setter log nothing themselves.
  EXPECT_THAT(changes_, ElementsAre("t0=on", "t0=off"));
  EXPECT_TRUE(toggles_[1]->isOn());
}

TEST_F(ToggleGroupTest, SetAllTogglesOffTurnsTheLastOneOffToo) {
  toggles_[2]->SetIsOn(true);
  changes_.clear();

  group_->SetAllTogglesOff();

  EXPECT_THAT(changes_, ElementsAre("t2=off"));
  EXPECT_THAT(group_->ActiveToggles(), IsEmpty());
}

TEST_F(ToggleGroupTest, AToggleJoiningOnTurnsTheGroupsToggleOff) {
  toggles_[0]->SetIsOn(true);
  auto* late = GameObject::Create("late")->AddComponent<Toggle>();
  late->SetIsOn(true);
  changes_.clear();

  // late has no listener, so the log can only show what its joining does to t0.
  late->SetGroup(group_);

  EXPECT_THAT(changes_, ElementsAre("t0=off"));
  EXPECT_THAT(group_->toggles(), ElementsAre(toggles_[0], toggles_[1], toggles_[2], late));
}

TEST_F(ToggleGroupTest, DisabledOrNonInteractableTogglesDoNotTakeClicksOrCount) {
  toggles_[0]->SetInteractable(false);
  ClickToggle(0);
  EXPECT_THAT(changes_, IsEmpty());

  toggles_[1]->SetIsOn(true);
  toggles_[1]->SetEnabled(false);  // leaves the group while on
  // t1 would go off here if it were still a member; having left, it stays on and logs nothing
  // more.
  ClickToggle(2);
  EXPECT_THAT(changes_, ElementsAre("t1=on", "t2=on"));
  EXPECT_TRUE(toggles_[1]->isOn());
}

TEST_F(ToggleGroupTest, ToggleWithoutAGroupFlipsOnEachClick) {
  toggles_[0]->SetGroup(nullptr);
  ClickToggle(0);
  ClickToggle(0);
  EXPECT_THAT(changes_, ElementsAre("t0=on", "t0=off"));
}

}  // namespace
}  // namespace kova::platform::testing
