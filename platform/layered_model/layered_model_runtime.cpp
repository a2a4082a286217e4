/*
 * Keeps one running flag and one start time for the whole process; the clock is engine time since
 * that start, so another Init sets it back to 0.
 */
#include "platform/layered_model/layered_model_runtime.h"

#include "platform/engine/time.h"

namespace kova::platform {
namespace {

struct RuntimeState {
  bool running = false;
  double originSeconds = 0;
};
RuntimeState& state() {
  static RuntimeState runtime;
  return runtime;
}

}  // namespace

void LayeredModelRuntime::Init() {
  state().running = true;
  state().originSeconds = Time::time();
}

void LayeredModelRuntime::Dispose() { state() = RuntimeState{}; }

bool LayeredModelRuntime::running() { return state().running; }

double LayeredModelRuntime::ClockMs() {
  const double seconds = Time::time() - state().originSeconds;
  // Held at 0 if engine time reads earlier than the origin.
  return seconds > 0 ? seconds * 1000 : 0;
}

}  // namespace kova::platform
