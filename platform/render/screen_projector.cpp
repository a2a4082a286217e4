/*
 * Copies what it needs from the camera once, so a camera that moves or changes needs a new
 * projector. Project returns the view z that Depth01 takes.
 */
#include "platform/render/screen_projector.h"

#include <cmath>
#include <numbers>

#include "platform/render/camera.h"

namespace kova::platform {

ScreenProjector::ScreenProjector(const Camera& camera)
    : identity_(false),
      orthographic_(camera.orthographic()),
      view_(camera.worldToCameraMatrix()),
      pixels_(camera.pixelRect()),
      near_(camera.nearClipPlane()),
      far_(camera.farClipPlane()) {
  // Halves the angle and turns it into radians in one step: 60 degrees gives tan(30 degrees),
  // about 0.577 per unit of depth.
  halfHeight_ = orthographic_ ? camera.orthographicSize()
                              : std::tan(camera.fieldOfView() * std::numbers::pi_v<float> / 360.0f);
  halfWidth_ = halfHeight_ * camera.aspect();
}

Vector3 ScreenProjector::Project(const Vector3& world) const {
  if (identity_) return {world.x, world.y, 0};
  const Vector3 view = view_.MultiplyPoint3x4(world);
  float depth = 1;
  // Keeps the divisor away from 0 at the eye without changing its sign.
  if (!orthographic_) depth = std::fabs(view.z) < 1e-6f ? std::copysign(1e-6f, view.z) : view.z;
  const float hx = halfWidth_ * depth, hy = halfHeight_ * depth;
  const float nx = hx != 0 ? view.x / hx : 0, ny = hy != 0 ? view.y / hy : 0;
  return {pixels_.x + (nx * 0.5f + 0.5f) * pixels_.width, pixels_.y + (ny * 0.5f + 0.5f) * pixels_.height, view.z};
}

float ScreenProjector::Depth01(float viewZ) const {
  if (identity_ || far_ == near_) return 0;
  if (orthographic_) return (viewZ - near_) / (far_ - near_);
  if (viewZ <= 0 || near_ <= 0) return -1;  // behind the eye: outside
  // With near 1 and far 3, a z of 1.5 gives (0.667 - 1) / (0.333 - 1) = 0.5.
  return (1 / viewZ - 1 / near_) / (1 / far_ - 1 / near_);
}

}  // namespace kova::platform
