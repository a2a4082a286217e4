/*
 * Rescales the camera's screen point by its pixel rectangle; a rectangle without width or height
 * gives 0 on that axis.
 */
#include "platform/render/camera_viewport.h"

namespace kova::platform {

Vector3 WorldToViewportPoint(const Camera& camera, const Vector3& world) {
  const Vector3 screen = camera.WorldToScreenPoint(world);
  const Rect r = camera.pixelRect();
  return {r.width > 0 ? (screen.x - r.x) / r.width : 0, r.height > 0 ? (screen.y - r.y) / r.height : 0, screen.z};
}

}  // namespace kova::platform
