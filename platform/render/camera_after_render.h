// Per-camera after-render hooks: drawing that a camera does once its own items are drawn, into
// the same target and viewport (a layered model's view draws its model this way). The owner
// removes its hook when it goes; a hook of a destroyed camera never runs. Main thread.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/render/frame_renderer.h"

namespace kova::platform {

class Camera;

using AfterRenderId = std::uint64_t;

class CameraAfterRender {
 public:
  // Runs after every render of `camera`, in the order the hooks were added.
  static AfterRenderId Add(Camera& camera, std::function<void(DrawContext&)> draw);
  // Unknown or removed ids do nothing.
  static void Remove(AfterRenderId id);
  // The frame renderer's call at the end of a camera's render; a hook that throws is reported
  // on the engine console and the others still run.
  static void Run(const Camera& camera, DrawContext& context);
};

}  // namespace kova::platform
