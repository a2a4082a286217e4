// The one engine of a fuzz process, for the targets that build scene objects: the replay runs
// every target in one process and the engine is one at a time, so they share this one. It is
// never torn down: the UI's own statics, made after it, would be gone before its teardown.
#pragma once

#include "platform/engine.h"

namespace kova::fuzz {

inline platform::Engine& SharedEngine() {
  static platform::Engine* engine = new platform::Engine();
  return *engine;
}

// Ends the input's frame when it goes out of scope (declared first in a body, it runs last):
// destroyed objects are freed at the end of a frame, so a run without frames would keep them all.
struct EndFrame {
  EndFrame() { SharedEngine(); }
  ~EndFrame() { SharedEngine().Tick(1.0 / 60); }
  EndFrame(const EndFrame&) = delete;
  EndFrame& operator=(const EndFrame&) = delete;
};

}  // namespace kova::fuzz
