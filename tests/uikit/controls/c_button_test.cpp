/*
 * Presses a CButton through the event system and checks its clicks, cool-down, long press, press
 * effect, red tip and label. The fixture places one labelled button under kOn, so a press there
 * reaches it, and the host's sound list shows what it played. Time-dependent behaviour is driven
 * by stepping frames between PointerDown and PointerUp, which HoldFrames() does while noting when
 * the long-press handlers run.
 */
#include "uikit/controls/c_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing.h"
#include "tests/uikit/support/toolkit_fixture.h"
#include "uikit/controls/c_button_effect.h"
#include "uikit/util/kova_ui_util.h"
#include "uikit/widgets/c_label.h"

namespace kova {

namespace {

using platform::PointerEventData;
using platform::Value;
using platform::testing::PointerDown;
using platform::testing::PointerUp;

// A 100 x 100 button in the middle of the screen with a label.
class CButtonTest : public testing::ToolkitFixture {
 protected:
  // The screen's centre, where the fixture's button lies.
  static constexpr platform::Vector2 kOn{667, 375};

  void SetUp() override {
    ToolkitFixture::SetUp();
    canvas = MakeCanvas();
    platform::RectTransform* rect = MakeRect("Button", canvas->transform());
    // Kept inactive until the image, the button and its label are in place, so the button never
    // becomes active half built.
    rect->gameObject()->SetActive(false);
    rect->gameObject()->AddComponent<platform::Image>();
    button = rect->gameObject()->AddComponent<CButton>();
    button->label = MakeWidget<CLabel>("Label", rect);
    rect->gameObject()->SetActive(true);
    StepFrames(1);
  }
  // Frames stepped since the press began, at each call of the long-press handlers.
  std::vector<int> HoldFrames(int frames) {
    std::vector<int> at;
    int frame = 0;
    // Both handlers write to one list and read `frame` by reference, so each entry is the loop's
    // value at the moment of the call.
    button->AddFirstLongClick([&](const Value&) { at.push_back(frame); });
    button->AddLongClick([&](const Value&) { at.push_back(frame); });
    PointerDown(0, kOn);
    for (frame = 0; frame < frames; ++frame) StepFrames(1);
    PointerUp(0);
    StepFrames(1);
    // From the first long press on.
    const int first = at.empty() ? 0 : at.front();
    // Shifts the list so that its first entry becomes 1: calls at 29, 38 and 43 would come out as
    // 1, 10 and 15. With no calls the list is empty and the loop does nothing.
    for (int& f : at) f -= first - 1;
    return at;
  }

  platform::Canvas* canvas = nullptr;
  CButton* button = nullptr;
};

TEST_F(CButtonTest, ADisabledButtonSoundsButCallsNoHandler) {
  int clicks = 0;
  button->AddClick([&](PointerEventData&) { ++clicks; });
  button->SetIsEnabled(false);
  Click(0, kOn);
  EXPECT_EQ(clicks, 0);
  // The sound belongs to the press, not to the handler, so it is heard although no click was
  // counted.
  EXPECT_EQ(host().sounds, std::vector<std::string>{"normalClick"});
  EXPECT_EQ(button->label->color(), button->labelDisableColor);
  button->SetIsEnabled(true);
  Click(0, kOn);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->label->color(), button->labelNormalColor);
}

TEST_F(CButtonTest, TheCoolDownRefusesASecondClickUntilCleared) {
  button->clickTimeProtect = 1000;
  int clicks = 0;
  std::vector<std::int64_t> left;
  button->AddClick([&](PointerEventData&) { ++clicks; });
  button->AddTimeProtectCallBack([&](const Value& v) { left.push_back(v.Get<std::int64_t>()); });
  Click(0, kOn);
  Click(0, kOn);
  EXPECT_EQ(clicks, 1);
  ASSERT_EQ(left.size(), 1u);
  // The callback gets the time left of the 1000, and the range lets one unit pass between the two
  // clicks.
  EXPECT_GE(left[0], 999);
  EXPECT_LE(left[0], 1000);
  // Clearing the cool-down lets the next click through at once, without waiting for the time to
  // run out.
  button->ClearCD();
  Click(0, kOn);
  EXPECT_EQ(clicks, 2);
}

TEST_F(CButtonTest, ALongPressRepeatsFasterDownToEveryFiveFrames) {
  struct Case {
    int threshold;
    int frames;
    std::vector<int> at;  // frame of the press, the first long press counted as frame 1
  };
  // With threshold 30 the gaps between calls are 9, 5, 3, 2, 4 and 1 frames, then a steady 5. With
  // threshold 3 there is a single gap of 1 before the steady 5.
  const Case cases[] = {
      {30, 70, {1, 10, 15, 18, 20, 24, 25, 30, 35, 40}},
      {3, 20, {1, 2, 7, 12, 17}},
  };
  for (const Case& c : cases) {
    button->longClickThreshold = c.threshold;
    button->AddMouseUp(nullptr);
    StepFrames(1);
    // The reset on release makes the threshold count from the next press.
    PointerDown(0, kOn);
    // A short press and release, made before the measured one so that the new threshold is in
    // force when HoldFrames() starts.
    StepFrames(1);
    PointerUp(0);
    StepFrames(1);
    EXPECT_EQ(HoldFrames(c.frames), c.at) << c.threshold;
  }
}

TEST_F(CButtonTest, EnablingTurnsThePressEffectOnAndItScalesWhilePressed) {
  button->SetOpenButtonEffect(false);
  button->SetIsEnabled(false);
  // Enabling brings the effect back although it was switched off explicitly two lines earlier;
  // code that wants it off has to say so after enabling.
  button->SetIsEnabled(true);
  auto* effect = button->GetComponent<CButtonEffect>();
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->enabled());
  PointerDown(0, kOn);
  // Ten frames are enough to shrink to 0.95, and the sixty after the release cover the whole way
  // back to 1.
  StepFrames(10);
  EXPECT_FLOAT_EQ(button->transform()->localScale().x, 0.95f);
  PointerUp(0);
  StepFrames(60);
  EXPECT_FLOAT_EQ(button->transform()->localScale().x, 1.0f);
  button->SetOpenButtonEffect(false);
  EXPECT_FALSE(effect->enabled());
}

TEST_F(CButtonTest, TheRedTipAndTheLabelText) {
  auto* tip = MakeWidget<CSprite>("Tip", button->transform());
  button->redTip = tip;
  button->ShowRedTip(false);
  EXPECT_FALSE(tip->gameObject()->activeSelf());
  button->SetText("OK");
  EXPECT_EQ(button->Text(), "OK");
  // Without a label SetText() throws instead of quietly ignoring the text.
  button->label = nullptr;
  EXPECT_THROW(button->SetText("x"), platform::ArgumentNullException);
}

}  // namespace
}  // namespace kova
