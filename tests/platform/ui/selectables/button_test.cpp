/*
 * Drives a button with simulated presses, moves and keys and checks its click count and selection
 * state. The fixture puts a label child inside the button and a separate box beside it, so the
 * pointer can press, leave and press elsewhere.
 */
#include "platform/ui/selectables/button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/ui/events/event_recorders.h"

namespace kova::platform::testing {
namespace {

using State = Selectable::SelectionState;

class ButtonTest : public HitBoxFixture {
 protected:
  void SetUp() override {
    HitBoxFixture::SetUp();
    button_ = Box("button", {0, 0, 100, 100})->AddComponent<Button>();
    button_->onClick().AddListener([this] { ++clicks_; });
    // The label covers the (50, 50) the tests press, so the button has to react to hits on its
    // child too.
    Box("label", {10, 10, 80, 80}, button_->gameObject());
    Box("elsewhere", {200, 0, 100, 100});
  }

  Button* button_ = nullptr;
  int clicks_ = 0;
};

TEST_F(ButtonTest, ClickAndSubmitFireOnClickWhileInteractable) {
  Click(0, {50, 50});
  EXPECT_EQ(eventSystem()->currentSelectedGameObject(), button_->gameObject());
  TapKey(KeyCode::Return);
  StepFrames();
  EXPECT_EQ(clicks_, 2);

  button_->SetInteractable(false);
  // Disabling drops the selection at once, with no frame stepped in between.
  EXPECT_EQ(eventSystem()->currentSelectedGameObject(), nullptr);
  Click(0, {50, 50});
  EXPECT_EQ(clicks_, 2);
}

TEST_F(ButtonTest, StateFollowsPointerAndSelection) {
  struct Step {
    const char* what;
    std::function<void()> act;
    State state;
  };
  // The steps build on each other: the first press also selects the button, so dragging off shows
  // Selected until a press elsewhere clears it.
  const Step steps[] = {
      {"at rest", [] {}, State::Normal},
      {"pressed", [] { PointerDown(0, {50, 50}); }, State::Pressed},
      {"dragged off", [] { PointerMove(0, {250, 50}); }, State::Selected},
      {"back on", [] { PointerMove(0, {50, 50}); }, State::Pressed},
      {"released", [] { PointerUp(0); }, State::Selected},
      {"pressed elsewhere", [] { PointerDown(0, {250, 50}); }, State::Normal},
      {"released elsewhere", [] { PointerUp(0); }, State::Normal},
  };
  for (const Step& step : steps) {
    step.act();
    StepFrames();
    EXPECT_EQ(button_->currentSelectionState(), step.state) << step.what;
  }
  button_->SetInteractable(false);
  EXPECT_EQ(button_->currentSelectionState(), State::Disabled);
}

}  // namespace
}  // namespace kova::platform::testing
