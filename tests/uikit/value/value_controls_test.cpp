// The value controls with a real Lua state for the script callbacks: the progress bar's tweens and
// loop fill, the slider's and bar's change handlers, the number stepper (typing, ending an edit,
// holding a button through real pointer events, odd bounds, huge numbers), the text input's
// emoji removal and fixed submit text, and the marquee's two ways of scrolling.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "tests/uikit/support/toolkit_lua_fixture.h"
#include "uikit/value/c_num_stepper.h"
#include "uikit/value/c_progress_bar.h"
#include "uikit/value/c_roll.h"
#include "uikit/value/c_slider.h"
#include "uikit/value/c_text_input.h"

namespace kova {
namespace {

using platform::LuaFunction;
using platform::Vector2;

// Shared set-up for the value controls: a canvas, a progress bar whose reported values are
// collected in a list, and Lua functions whose effects the tests read back from Lua globals.
class ValueControlsTest : public testing::ToolkitLuaFixture {
 protected:
  void SetUp() override {
    ToolkitLuaFixture::SetUp();
    canvas = MakeCanvas();
    // onStep appends the lap index it receives and onEnd counts its calls, so a test can check
    // both the order and the number of callbacks. The globals are set anew for each test.
    Run(R"(
      laps, ends = {}, 0
      function onStep(i) laps[#laps + 1] = i end
      function onEnd() ends = ends + 1 end
    )");
    bar = MakeWidget<CProgressBar>("Bar", canvas->transform(), {200, 20});
    bar->AddChange([this](float v) { values.push_back(v); });
  }
  // The lookup result is dereferenced unchecked, so the name must be a function already defined in
  // the Lua state.
  LuaFunction Fn(const char* name) { return *state().FindFunction(name); }
  std::string Laps() { return Eval<std::string>("table.concat(laps, ',')"); }
  int Ends() { return Eval<int>("ends"); }
  // Steps frames for `seconds` of engine time.
  void Seconds(double seconds) { StepFrames(static_cast<int>(seconds * 60 + 0.5)); }

  platform::Canvas* canvas = nullptr;
  CProgressBar* bar = nullptr;
  std::vector<float> values;
};

TEST_F(ValueControlsTest, ALoopFillReportsEachLapRestartsAtZeroAndEndsOnce) {
  // Two full laps of one second each come first, then the fill to 0.3. At 1.5 s only lap 0 has
  // finished; at 3.5 s both laps and the last fill are over.
  bar->TweenToOffsetValue(2, 0.3f, 1, Fn("onStep"), Fn("onEnd"));
  Seconds(1.5);
  EXPECT_EQ(Laps(), "0");
  EXPECT_EQ(Ends(), 0);
  Seconds(2);
  EXPECT_EQ(Laps(), "0,1");
  EXPECT_EQ(Ends(), 1);
  EXPECT_FLOAT_EQ(bar->value(), 0.3f);
  EXPECT_EQ(std::count(values.begin(), values.end(), 0.0f), 2);  // restarted at 0 after each lap
  // Each lap reports exactly 1 once, and the last fill stops at 0.3, so two laps give two full
  // values.
  EXPECT_EQ(std::count(values.begin(), values.end(), 1.0f), 2);
  Seconds(2);
  EXPECT_EQ(Ends(), 1);
}

TEST_F(ValueControlsTest, OffsetZeroIgnoresTheLoopTimeAndANegativeOneJumps) {
  // With a loop time of 5 s honoured, the end could not come within 0.6 s, so its arrival shows
  // that no lap was run.
  bar->TweenToOffsetValue(0, 0.7f, 5, Fn("onStep"), Fn("onEnd"));
  Seconds(0.6);
  EXPECT_EQ(Ends(), 1);
  EXPECT_FLOAT_EQ(bar->value(), 0.7f);
  bar->TweenToOffsetValue(-1, 0.2f, 5, Fn("onStep"), Fn("onEnd"));
  // Two frames are enough for the negative offset to reach its value and call the end function.
  // The count is 2 because it still includes the first tween's end.
  StepFrames(2);
  EXPECT_EQ(Ends(), 2);
  EXPECT_FLOAT_EQ(bar->value(), 0.2f);
  EXPECT_EQ(Laps(), "");
}

TEST_F(ValueControlsTest, StopTweenAndANewTweenSuppressTheOldCallbacks) {
  bar->TweenToOffsetValue(3, 0.5f, 1, Fn("onStep"), Fn("onEnd"));
  // Half a second is inside the first one-second lap, so no step has been reported when the tween
  // is stopped.
  Seconds(0.5);
  bar->StopTween();
  Seconds(5);
  EXPECT_EQ(Laps(), "");
  EXPECT_EQ(Ends(), 0);
  bar->TweenToOffsetValue(3, 0.5f, 1, Fn("onStep"), Fn("onEnd"));
  Seconds(1.5);
  // The first lap has already reported 0 by now. The new tween gets no callback of its own, so an
  // end count above 0 could only come from the replaced one.
  bar->SetValueByTween(0.4f, false, 0.2f);
  Seconds(5);
  EXPECT_EQ(Laps(), "0");
  EXPECT_EQ(Ends(), 0);
}

TEST_F(ValueControlsTest, PassingALevelFillsRestartsAndEndsWithOneCallback) {
  bar->SetValue(0.5f);
  // SetValue reported 0.5 through the handler; clearing leaves only the values the tween itself
  // produces.
  values.clear();
  // The target 0.4 lies below the current 0.5, and the true flag makes the bar climb to 1, restart
  // at 0 and then climb to 0.4 instead of running backwards.
  bar->SetValueByTween(0.4f, true, 0.2f, Fn("onEnd"));
  Seconds(0.3);
  EXPECT_EQ(Ends(), 0);
  Seconds(0.3);
  EXPECT_EQ(Ends(), 1);
  EXPECT_FLOAT_EQ(bar->value(), 0.4f);
  ASSERT_FALSE(values.empty());
  // The peak must be exactly 1: the bar shows a full level before restarting and does not
  // overshoot it.
  EXPECT_FLOAT_EQ(*std::max_element(values.begin(), values.end()), 1);
  EXPECT_NE(std::find(values.begin(), values.end(), 0.0f), values.end());
}

TEST_F(ValueControlsTest, TheBarCallsEveryHandlerTheSliderOnlyTheLast) {
  int second = 0;
  bar->AddChange([&](float) { ++second; });
  bar->SetValue(0.25f);
  EXPECT_EQ(values.back(), 0.25f);
  EXPECT_EQ(second, 1);

  auto* slider = MakeWidget<CSlider>("Slider", canvas->transform(), {200, 20});
  std::vector<std::string> calls;
  slider->AddChange([&](float) { calls.push_back("first"); });
  slider->AddChange([&](float) { calls.push_back("second"); });
  slider->SetValue(0.5f);
  // The second AddChange replaced the first handler, unlike on the bar, where both handlers ran.
  EXPECT_EQ(calls, std::vector<std::string>{"second"});
  slider->RemoveChange();
  slider->SetValue(0.7f);
  EXPECT_EQ(calls.size(), 1u);
}

// A stepper of min 1, max 99 in the middle of the screen: minus at the left, plus at the right.
class NumStepperTest : public ValueControlsTest {
 protected:
  void SetUp() override {
    ValueControlsTest::SetUp();
    platform::RectTransform* rect = MakeRect("Stepper", canvas->transform(), {300, 60});
    // The object stays inactive until its input, buttons and handler are in place, so the stepper
    // starts with all of them set. The handler then also catches the first report, the minimum 1.
    rect->gameObject()->SetActive(false);
    stepper = rect->gameObject()->AddComponent<CNumStepper>();
    stepper->inputNum = MakeWidget<CTextInput>("Input", rect, {100, 60});
    stepper->btnDown = MakeButton("Down", rect, {-120, 0});
    stepper->btnUp = MakeButton("Up", rect, {120, 0});
    stepper->AddChange([this](int v) { reported.push_back(v); });
    rect->gameObject()->SetActive(true);
    StepFrames(1);
  }
  CButton* MakeButton(const char* name, platform::RectTransform* parent, Vector2 at) {
    platform::RectTransform* r = MakeRect(name, parent, {50, 50});
    r->SetAnchoredPosition(at);
    r->gameObject()->AddComponent<platform::Image>();
    return r->gameObject()->AddComponent<CButton>();
  }
  std::string Shown() const { return stepper->inputNum->text(); }

  CNumStepper* stepper = nullptr;
  std::vector<int> reported;
};

TEST_F(NumStepperTest, StartsAtTheMinimumClampsTypingAndAnEmptyEditGivesTheMinimum) {
  EXPECT_EQ(stepper->Value(), 1);
  EXPECT_EQ(Shown(), "1");
  stepper->ChangeValue(40);
  stepper->inputNum->SetText("150");
  EXPECT_EQ(Shown(), "99");  // at once, as typed
  // Typing corrects only the shown text; the value stays 40 until the edit ends.
  EXPECT_EQ(stepper->Value(), 40);
  stepper->inputNum->SetText("");
  stepper->OnInputSumit("");
  EXPECT_EQ(stepper->Value(), 1);
  EXPECT_EQ(Shown(), "1");
  // Typing 150 adds no report. The entries are the start value, the change to 40 and the minimum
  // after the empty edit.
  EXPECT_EQ(reported, (std::vector<int>{1, 40, 1}));
}

TEST_F(NumStepperTest, TextsReadAsNumbersWithHugeOnesAtTheNearestBound) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {{"12", 12},   {"-7", -7}, {"", 0}, {"-", 0}, {"1-2", 0}, {"abc", 0},
               {"99999999999", std::numeric_limits<int>::max()},
               {"-99999999999", std::numeric_limits<int>::min()}};
  // Text that is not a whole number gives 0, even when it starts with digits as "1-2" does.
  // Numbers too large for an int stop at its limits instead of wrapping round.
  for (const auto& c : cases) EXPECT_EQ(CNumStepper::ParseInt(c.text), c.expected) << c.text;
  stepper->inputNum->SetText("99999999999");
  // The argument is empty, yet the result is 99: ending an edit goes by the field's text and not
  // by the string passed in.
  stepper->OnInputSumit("");
  EXPECT_EQ(stepper->Value(), 99);  // the maximum, not the minimum
}

TEST_F(NumStepperTest, OddBoundsTestTheMinimumFirstAndTheDefaultIsNotClamped) {
  stepper->SetMinMaxValue(0, 10, 20);
  EXPECT_EQ(Shown(), "20");
  reported.clear();
  // The default 20 was taken as it stood above the maximum 10; passing the same value through
  // ChangeValue brings it down to 10.
  stepper->ChangeValue(stepper->Value());
  EXPECT_EQ(stepper->Value(), 10);
  // The minimum 10 is above the maximum 5. A value of 3 fails the minimum test first and becomes
  // 10, while 20 passes that test and is then cut to 5.
  stepper->SetMinMaxValue(10, 5, 7);
  stepper->ChangeValue(3);
  EXPECT_EQ(stepper->Value(), 10);
  stepper->ChangeValue(20);
  EXPECT_EQ(stepper->Value(), 5);
  // The default 7 is absent, so setting the bounds reported nothing here. The two tens are
  // separate changes, from 20 and from 7.
  EXPECT_EQ(reported, (std::vector<int>{10, 10, 5}));
}

TEST_F(NumStepperTest, HoldingPlusRepeatsAfterItsDelayUpToTheBound) {
  stepper->SetMinMaxValue(1, 10, 1);
  // The stepper sits at the screen's centre (667, 375), and the plus button is 120 to its right.
  const Vector2 up{667 + 120, 375};
  platform::testing::PointerDown(0, up);
  StepFrames(1);
  int frames = 0;
  // The cap of 100 frames makes a repeat that does not start fail the checks below instead of
  // looping forever. One frame passes before counting, so the 18-frame delay may show as 17.
  while (stepper->Value() == 1 && frames < 100) {
    StepFrames(1);
    ++frames;
  }
  EXPECT_GE(frames, 17);  // nothing for 0.3 s (18 frames)
  EXPECT_LE(frames, 20);
  EXPECT_EQ(stepper->Value(), 2);
  StepFrames(8);
  EXPECT_EQ(stepper->Value(), 10);  // one step per frame
  // The button stays held at the bound for five more frames, which must not report 10 again; the
  // count at the end checks this.
  StepFrames(5);
  platform::testing::PointerUp(0);
  StepFrames(2);
  EXPECT_EQ(stepper->Value(), 10);
  EXPECT_EQ(reported.back(), 10);
  EXPECT_EQ(std::count(reported.begin(), reported.end(), 10), 1);
}

TEST_F(NumStepperTest, AHugeStepSaturatesInsteadOfOverflowing) {
  stepper->SetMinMaxValue(1, std::numeric_limits<int>::max(), 5);
  // Adding this step to 5 does not fit in an int, so the sum has to stop at the maximum. The 25
  // frames held below are enough to pass the 18-frame delay.
  stepper->step = std::numeric_limits<int>::max();
  platform::testing::PointerDown(0, {667 + 120, 375});
  StepFrames(25);
  EXPECT_EQ(stepper->Value(), std::numeric_limits<int>::max());
  platform::testing::PointerUp(0);
  StepFrames(2);
  EXPECT_EQ(stepper->Value(), std::numeric_limits<int>::max());
}

TEST_F(ValueControlsTest, ATypedEmojiIsSeenThenRemovedAndSubmitSendsTheFixedText) {
  auto* input = MakeWidget<CTextInput>("Input", canvas->transform(), {200, 40});
  StepFrames(1);
  std::vector<std::string> changes, submits;
  input->AddChange([&](const std::string& s) { changes.push_back(s); });
  input->AddSubmit([&](const std::string& s) { submits.push_back(s); });
  eventSystem()->SetSelectedGameObject(input->gameObject());
  input->TypeText("a\xF0\x9F\x98\x80");  // "a" and U+1F600
  EXPECT_EQ(input->text(), "a");
  // Handlers are called twice for one input: first with the text as typed, then with the text
  // after removal. A handler must accept an emoji in the first call.
  EXPECT_EQ(changes, (std::vector<std::string>{"a\xF0\x9F\x98\x80", "a"}));
  EXPECT_EQ(CTextInput::WithoutSupplementary("中\xF0\x9F\x98\x80文"), "中文");
  platform::BaseEventData e(eventSystem());
  input->OnSubmit(e);
  // Submit handlers receive the fixed text although the field holds "a".
  EXPECT_EQ(submits, std::vector<std::string>{"提交了"});
}

TEST_F(ValueControlsTest, AMarqueePingPongsAnExactFitAndWrapsAfterItsWait) {
  for (const bool pingPong : {true, false}) {
    platform::RectTransform* rect = MakeRect("Roll", canvas->transform(), {100, 20});
    rect->gameObject()->SetActive(false);
    // The far end is the view's width minus the text's width minus 2: 100 - 100 - 2 = -2 for the
    // ping-pong and 100 - 120 - 2 = -22 for the wrap.
    platform::RectTransform* child = MakeRect("Text", rect, {pingPong ? 100.0f : 120.0f, 20});
    auto* roll = rect->gameObject()->AddComponent<KovaUI::Script::Core::CRoll>();
    roll->target = child;
    roll->isPingPong = pingPong;
    roll->speed = pingPong ? 10 : 100;
    roll->stayTime = 0.5f;
    rect->gameObject()->SetActive(true);
    float low = 0, high = -100;
    int jumps = 0;
    float previous = 0;
    for (int i = 0; i < 240; ++i) {
      StepFrames(1);
      const float x = child->anchoredPosition().x;
      low = std::min(low, x);
      high = std::max(high, x);
      // A move to the right of more than 1 in a frame counts as a jump. The ping-pong moves about
      // 0.17 a frame at speed 10, so its way back is not mistaken for one.
      if (x > previous + 1) ++jumps;
      previous = x;
    }
    if (pingPong) {
      // Between 0 and −2: each turn one frame's move past the ends.
      EXPECT_LT(low, -2) << pingPong;
      EXPECT_GT(low, -2.5f);
      EXPECT_GE(high, 0);
      EXPECT_LT(high, 0.5f);
    } else {
      EXPECT_GT(low, -22 - 2);  // stops at −22, waits, jumps back
      EXPECT_LE(low, -22);
      // At speed 100 a frame moves about 1.67, so 22 takes 14 frames. A cycle is 45 frames, and
      // 240 frames hold five full cycles.
      EXPECT_EQ(jumps, 5);  // each cycle: 14 frames moving, 30 waiting, one jumping; 240 frames
    }
  }
}

}  // namespace
}  // namespace kova
