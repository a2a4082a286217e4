/*
 * Each getter fetches the current engine state and returns one of its values, or a fixed default
 * when there is no state. SetTimeScale is the one method that writes, and without a state it does
 * nothing.
 */
#include "platform/engine/time.h"

#include "platform/engine/engine_state.h"

namespace kova::platform {

double Time::time() {
  const detail::EngineState* s = detail::CurrentState();
  return s != nullptr ? s->time : 0;
}

double Time::deltaTime() {
  const detail::EngineState* s = detail::CurrentState();
  return s != nullptr ? s->deltaTime : 0;
}

double Time::unscaledTime() {
  const detail::EngineState* s = detail::CurrentState();
  return s != nullptr ? s->unscaledTime : 0;
}

double Time::unscaledDeltaTime() {
  const detail::EngineState* s = detail::CurrentState();
  return s != nullptr ? s->unscaledDeltaTime : 0;
}

double Time::realtimeSinceStartup() {
  const detail::EngineState* s = detail::CurrentState();
  // Calls the clock each time, so two reads within one frame can differ.
  return s != nullptr ? s->realClock() : 0;
}

int Time::frameCount() {
  const detail::EngineState* s = detail::CurrentState();
  return s != nullptr ? s->frameCount : 0;
}

double Time::timeScale() {
  const detail::EngineState* s = detail::CurrentState();
  return s != nullptr ? s->timeScale : 1;
}

void Time::SetTimeScale(double scale) {
  // Written as a test for above zero, so NaN also ends up as 0.
  if (detail::EngineState* s = detail::CurrentState()) s->timeScale = scale > 0 ? scale : 0;
}

}  // namespace kova::platform
