// The layered-model runtime's global start-up and release (the game entry calls them once at
// its start and end) and its clock. Models and motions load whether or not it was started (the
// tools and tests use them alone); the clock counts from the last start. Main thread.
#pragma once

namespace kova::platform {

class LayeredModelRuntime {
 public:
  static void Init();
  static void Dispose();
  static bool running();
  // Milliseconds of engine time since the last Init (since the engine started without one, or
  // after Dispose).
  static double ClockMs();
};

}  // namespace kova::platform
