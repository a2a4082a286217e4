/*
 * Drives the click component with simulated touches and checks what its handlers receive and when.
 * The fixture registers a handler of each kind on one button; they write names and click counts to
 * a shared list and the times of long presses to two more. Tests then step the engine frame by
 * frame, so durations are counted in frames of a sixtieth of a second. They cover click series,
 * sounds, long presses, a second touch, and the end of a press by deactivation or destruction.
 */
#include "uikit/listener/c_click.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/testing.h"
#include "tests/uikit/listener/listener_fixture.h"
#include "uikit/listener/ui_event_listener.h"

namespace kova {
namespace {

using KovaUI::Script::Core::CClick;
using platform::PointerEventData;
using platform::Time;
using platform::Value;
using platform::testing::PointerDown;
using platform::testing::PointerUp;

// A click component on the button whose handlers write what they got into `calls`.
class ClickTest : public testing::ListenerFixture {
 protected:
  void SetUp() override {
    ListenerFixture::SetUp();
    // The returned component is kept because some tests change its sound, replace its handlers or
    // destroy it directly.
    click = UIEventListener::AddClick(button, [this](PointerEventData& e) { Record("click", e.clickCount()); });
    UIEventListener::AddDoubleClick(button, [this](PointerEventData& e) { Record("double", e.clickCount()); });
    UIEventListener::AddMouseDown(button, [this](PointerEventData&) { Record("down"); });
    UIEventListener::AddMouseUp(button, [this](PointerEventData&) { Record("up"); });
    // Long press handlers get a nil value instead of pointer data, so the engine time is noted
    // here to let tests measure the delays.
    UIEventListener::AddFirstLongClick(button, [this](const Value& v) {
      EXPECT_TRUE(v.IsNil());
      Record("first");
      firstLongAt.push_back(Time::time());
    });
    UIEventListener::AddLongClick(button, [this](const Value& v) {
      EXPECT_TRUE(v.IsNil());
      Record("long");
      longAt.push_back(Time::time());
    });
  }
  // Zero means that the event has no count to show: a press is stored as "down", a double click
  // with count 2 as "double2".
  void Record(const std::string& what, int clickCount = 0) {
    calls.push_back(clickCount == 0 ? what : what + std::to_string(clickCount));
  }
  std::vector<std::string> Calls(std::initializer_list<const char*> names) const {
    return {names.begin(), names.end()};
  }

  CClick* click = nullptr;
  std::vector<std::string> calls;
  std::vector<double> firstLongAt, longAt;  // engine time of each long press
};

// The count picks the handler: 1 goes to click, 2 to double click, 3 to neither. The sound does
// not depend on that choice, hence three sounds for three clicks.
TEST_F(ClickTest, ClicksOfASeriesReachTheirHandlersAndEachPlaysTheSound) {
  Click(0, kOn);
  EXPECT_EQ(calls, Calls({"down", "up", "click1"}));
  calls.clear();
  Click(0, kOn);  // within the multi-click time
  EXPECT_EQ(calls, Calls({"down", "up", "double2"}));
  calls.clear();
  Click(0, kOn);  // the third click only plays the sound
  EXPECT_EQ(calls, Calls({"down", "up"}));
  EXPECT_EQ(host().sounds, (std::vector<std::string>{"cClickSound", "cClickSound", "cClickSound"}));
}

TEST_F(ClickTest, ClickSoundPlaysTheComponentsKeyWithOrWithoutAClickHandler) {
  struct Case {
    const char* name;
    std::string clickSound;
    bool clickHandler;
    std::vector<std::string> sounds;
  };
  const Case cases[] = {
      {"default key", "cClickSound", true, {"cClickSound"}},
      {"own key", "ui_confirm", true, {"ui_confirm"}},
      {"no click handler", "ui_confirm", false, {"ui_confirm"}},
      {"empty key plays nothing", "", true, {}},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so the comparison below is exact and an empty expected list means
    // silence.
    host().sounds.clear();
    click->clickSound = c.clickSound;
    if (!c.clickHandler) click->AddClick(nullptr);
    StepFrames(1, 1.0);  // no double click with the case before
    Click(0, kOn);
    EXPECT_EQ(host().sounds, c.sounds) << c.name;
  }
}

TEST_F(ClickTest, HeldPressFiresTheFirstLongPressAfterHalfASecondThenRepeats) {
  // Delays are noticed on frame boundaries, so a threshold can be seen up to one frame late; the
  // slack absorbs rounding in the summed times.
  constexpr double kFrame = 1.0 / 60;
  constexpr double kSlack = 1e-4;
  PointerDown(0, kOn);
  StepFrames();
  const double pressedAt = Time::time();
  StepFrames(48);  // held for 0.8 seconds
  PointerUp(0);
  StepFrames();
  StepFrames(30);  // nothing more after the release

  ASSERT_EQ(firstLongAt.size(), 1u);
  const double first = firstLongAt[0] - pressedAt;
  EXPECT_GT(first, 0.5 - kFrame - kSlack);
  EXPECT_LE(first, 0.5 + kFrame + kSlack);
  // Three repeats fit even if each comes as late as allowed: first long press at 0.517 s, repeats
  // at 0.533, 0.65 and 0.767 s, all before the release at 0.8 s.
  ASSERT_GE(longAt.size(), 3u);
  // The repeat time starts full: the first repeat comes on the next frame.
  EXPECT_NEAR(longAt[0] - firstLongAt[0], kFrame, kSlack);
  // Starts at 1 because the first repeat follows a frame after the first long press and not after
  // the repeat time of 0.1 s.
  for (size_t i = 1; i < longAt.size(); ++i) {
    const double gap = longAt[i] - longAt[i - 1];
    EXPECT_GE(gap, 0.1 - kSlack) << "repeat " << i;
    EXPECT_LE(gap, 0.1 + kFrame + kSlack) << "repeat " << i;
  }
  EXPECT_LE(longAt.back() - pressedAt, 0.8 + kFrame + kSlack);
}

TEST_F(ClickTest, LongPressNeedsAHoldLongerThanHalfASecondOfTheCurrentPress) {
  struct Case {
    const char* name;
    // With 300 s of idling, a hold measured from the component's creation instead of from the
    // press would fire at once, and the 0.4 s case would fail.
    double idleBefore;  // seconds the component existed before the press
    int heldFrames;     // at 60 frames a second, the press frame included
    bool firstLong;
  };
  const Case cases[] = {
      {"released after 0.4 s", 0, 24, false},
      {"component minutes old, released after 0.4 s", 300, 24, false},
      {"held 0.6 s", 0, 36, true},
      {"component minutes old, held 0.6 s", 300, 36, true},
  };
  for (const Case& c : cases) {
    firstLongAt.clear();
    StepFrames(1, c.idleBefore);
    PointerDown(0, kOn);
    StepFrames(c.heldFrames);
    PointerUp(0);
    StepFrames();
    EXPECT_EQ(firstLongAt.size(), c.firstLong ? 1u : 0u) << c.name;
  }
}

TEST_F(ClickTest, EachPressHasItsOwnFirstLongPress) {
  for (int press = 0; press < 2; ++press) {
    PointerDown(0, kOn);
    // 40 frames are about 0.67 s, past the half second. If a new press did not reset the first
    // long press, the second round would add nothing and the count would stay at 1.
    StepFrames(40);
    PointerUp(0);
    StepFrames();
  }
  EXPECT_EQ(firstLongAt.size(), 2u);
}

// Two fingers: the second one is put down on the empty canvas.
TEST_F(ClickTest, PressClickAndReleaseAreIgnoredWhileTwoTouchesAreDown) {
  // The other finger goes down first, so two touches are already present when the button is
  // pressed.
  PointerDown(1, kOff);
  StepFrames();
  Click(0, kOn);
  // Long enough for a long press to fire if the ignored press had been left running.
  StepFrames(40);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(host().sounds.empty());

  PointerUp(1);
  StepFrames(2);
  // A second's pause keeps the next click from being counted into a series with the ignored one;
  // it must arrive with count 1.
  StepFrames(1, 1.0);
  Click(0, kOn);
  EXPECT_EQ(calls, Calls({"down", "up", "click1"}));
}

TEST_F(ClickTest, ReleaseUnderASecondTouchEndsThePressSilently) {
  PointerDown(0, kOn);
  StepFrames(40);  // past the first long press
  ASSERT_EQ(firstLongAt.size(), 1u);
  PointerDown(1, kOff);
  StepFrames();
  PointerUp(0);
  StepFrames();
  // Taken after the frame that handles the release. The 30 frames that follow last half a second,
  // room for about four more repeats if the press were still alive.
  const size_t repeats = longAt.size();
  StepFrames(30);  // the second finger is still down

  EXPECT_EQ(longAt.size(), repeats) << "long presses went on after the finger lifted";
  EXPECT_EQ(calls.front(), "down");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "up"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "click1"), 0);
}

TEST_F(ClickTest, PressEndsWhenItsObjectIsDeactivated) {
  PointerDown(0, kOn);
  // 10 frames are about 0.17 s, so the object goes inactive before the first long press is due.
  StepFrames(10);
  button->SetActive(false);
  StepFrames();
  button->SetActive(true);
  StepFrames(60);  // the finger is still down, but its press ended with the object
  EXPECT_TRUE(firstLongAt.empty());
}

TEST_F(ClickTest, DestroyDisposesTheComponentAndDropsItsHandlers) {
  auto token = std::make_shared<int>(0);
  std::weak_ptr<int> held = token;
  click->AddClick([token](PointerEventData&) {});
  click->AddLongClick([token](const Value&) {});
  // From here on the handlers hold the last references to the token, so its expiry proves that
  // destroying the component released both of them.
  token.reset();

  platform::Object::DestroyImmediate(click);

  EXPECT_TRUE(held.expired());
  EXPECT_EQ(host().disposed, (std::vector<platform::Object*>{click}));
}

}  // namespace
}  // namespace kova
