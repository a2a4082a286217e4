// Test harness for the UI layer: pointer injection per pointer id, and a fixture with a fresh
// engine and an enabled event system. Injected pointers are touches (Input::TouchDown and so
// on): they take effect in the next frame's Input step, one position per pointer and frame.
// Main thread; include through platform/testing.h.
#pragma once

#include "platform/math.h"
#include "platform/testing/engine_fixture.h"
#include "platform/ui/events/event_system.h"

namespace kova::platform::testing {

// Screen pixels, origin at the bottom left. Down on a pointer that is down moves it; move
// and up of a pointer that is not down change nothing.
void PointerDown(int pointerId, const Vector2& position);
void PointerMove(int pointerId, const Vector2& position);
void PointerUp(int pointerId);

// An engine fixture with no input queued or held, and an object "EventSystem" carrying an
// enabled event system.
class EventSystemFixture : public EngineFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  EventSystem* eventSystem() const { return eventSystem_; }

  // One frame each: down, `steps` moves in equal steps to `to`, up.
  void Drag(int pointerId, const Vector2& from, const Vector2& to, int steps = 4);
  // Down in one frame, up in the next.
  void Click(int pointerId, const Vector2& position);

 private:
  EventSystem* eventSystem_ = nullptr;
};

}  // namespace kova::platform::testing
