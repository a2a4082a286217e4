/*
 * Feeds pointers to the UI as touches and steps engine frames so that the event system sees them.
 * Each gesture queues one change and then runs one frame, because changes queued together would
 * fall into the same frame.
 */
#include "platform/testing/ui_harness.h"

#include "platform/app/input.h"
#include "platform/engine/game_object.h"

namespace kova::platform::testing {

void PointerDown(int pointerId, const Vector2& position) { Input::TouchDown(pointerId, position); }
void PointerMove(int pointerId, const Vector2& position) { Input::TouchMove(pointerId, position); }
void PointerUp(int pointerId) { Input::TouchUp(pointerId); }

void EventSystemFixture::SetUp() {
  // Drops touches left by an earlier test before the first frame can read them.
  Input::Reset();
  EngineFixture::SetUp();
  eventSystem_ = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

void EventSystemFixture::TearDown() {
  EngineFixture::TearDown();
  Input::Reset();
}

void EventSystemFixture::Drag(int pointerId, const Vector2& from, const Vector2& to, int steps) {
  PointerDown(pointerId, from);
  StepFrames();
  for (int i = 1; i <= steps; ++i) {
    // From x = 0 to 100 in 4 steps the pointer visits 25, 50, 75 and 100; with 0 steps it is
    // released at `from`.
    PointerMove(pointerId, Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    StepFrames();
  }
  PointerUp(pointerId);
  StepFrames();
}

void EventSystemFixture::Click(int pointerId, const Vector2& position) {
  PointerDown(pointerId, position);
  StepFrames();
  PointerUp(pointerId);
  StepFrames();
}

}  // namespace kova::platform::testing
