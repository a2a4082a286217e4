/*
 * Checks how key and touch events turn into per-frame state. Events posted between frames are held
 * back until Input::BeginFrame, which makes them visible and ages what the previous frame showed.
 * The tests therefore post events first, begin a frame, and only then read.
 */
#include <gtest/gtest.h>

#include "platform/app.h"
#include "platform/testing.h"

namespace kova::platform {
namespace {

using testing::AppServicesFixture;

class InputTest : public AppServicesFixture {};

TEST_F(InputTest, KeyIsDownOnlyInTheFrameItWasPressed) {
  Input::PressKey(KeyCode::Escape);
  EXPECT_FALSE(Input::KeyDown(KeyCode::Escape));  // not before the frame starts

  struct Frame {
    bool down, held, up;
  };
  // Down lasts for one frame while held goes on, and up stays false until a release.
  const Frame frames[] = {{true, true, false}, {false, true, false}, {false, true, false}};
  for (const auto& f : frames) {
    Input::BeginFrame();
    EXPECT_EQ(Input::KeyDown(KeyCode::Escape), f.down);
    EXPECT_EQ(Input::KeyHeld(KeyCode::Escape), f.held);
    EXPECT_EQ(Input::KeyUp(KeyCode::Escape), f.up);
  }
  Input::PressKey(KeyCode::Escape);  // pressing a held key again is no new press
  // The repeated press leaves no trace, so the next frame shows the release alone.
  Input::ReleaseKey(KeyCode::Escape);
  Input::BeginFrame();
  EXPECT_FALSE(Input::KeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::KeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::KeyHeld(KeyCode::Escape));
  Input::BeginFrame();
  EXPECT_FALSE(Input::KeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::KeyDown(KeyCode::A));
}

TEST_F(InputTest, TapBetweenTwoFramesIsDownAndUpInOneFrame) {
  // Press and release both fall before the frame begins. Neither may be lost, yet the key is not
  // held, since it is already up again.
  testing::TapKey(KeyCode::Return);
  Input::BeginFrame();
  EXPECT_TRUE(Input::KeyDown(KeyCode::Return));
  EXPECT_TRUE(Input::KeyUp(KeyCode::Return));
  EXPECT_FALSE(Input::KeyHeld(KeyCode::Return));
  Input::BeginFrame();
  EXPECT_FALSE(Input::KeyDown(KeyCode::Return));
}

TEST_F(InputTest, TouchesCountUntilTheFrameAfterTheyEnd) {
  Input::TouchDown(7, {10, 20});
  Input::TouchDown(8, {30, 40});
  Input::BeginFrame();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Began);

  Input::TouchMove(7, {11, 21});
  Input::TouchUp(8);
  // A finger that never went down is ignored: the count below stays at 2.
  Input::TouchUp(99);  // unknown finger
  Input::BeginFrame();
  // The lifted finger still counts in the frame that reports it as Ended, and is gone in the one
  // after.
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(Input::Touches()[0].position, (Vector2{11, 21}));
  EXPECT_EQ(Input::Touches()[1].phase, TouchPhase::Ended);

  Input::BeginFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::Touches()[0].fingerId, 7);
  // A finger that stays down without a new event turns from Moved to Stationary.
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Stationary);
}

TEST_F(InputTest, HarnessSetsTheTouchCount) {
  // The harness turns a count into finger events, so lowering it passes through the Ended phase
  // like real touches.
  testing::SetTouchCount(3);
  testing::StepAppFrame();
  EXPECT_EQ(Input::TouchCount(), 3);
  testing::SetTouchCount(1);
  testing::StepAppFrame();
  EXPECT_EQ(Input::TouchCount(), 3);  // the two lifted fingers end in this frame
  testing::StepAppFrame();
  EXPECT_EQ(Input::TouchCount(), 1);
}

}  // namespace
}  // namespace kova::platform
