// The engine clock, as read during a frame: the values set in the frame's clock step (step 1 of
// Engine::Tick). All zero (timeScale 1) without a running Engine. Main thread only.
#pragma once

namespace kova::platform {

class Time {
 public:
  // Seconds, scaled by timeScale, at the start of this frame; deltaTime is this frame's share.
  static double time();
  static double deltaTime();
  // Seconds of frame time, not scaled.
  static double unscaledTime();
  static double unscaledDeltaTime();
  // Real seconds since the engine started, read now from its real clock (a test sets that clock).
  static double realtimeSinceStartup();
  // Frames begun since the engine started: 1 during the first Tick, 0 before it.
  static int frameCount();
  // Scales deltaTime from the next frame on; negative values count as 0.
  static double timeScale();
  static void SetTimeScale(double scale);
};

}  // namespace kova::platform
