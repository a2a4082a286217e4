// Where world points land in a camera's target, in pixels (y up), worked out once per camera
// and frame instead of once per vertex; the same mapping as Camera::WorldToScreenPoint. Without
// a camera (screen-space overlay canvases) world units are screen pixels already.
#pragma once

#include "platform/math.h"

namespace kova::platform {

class Camera;

class ScreenProjector {
 public:
  // The overlay mapping: (x, y) as they are.
  ScreenProjector() = default;
  explicit ScreenProjector(const Camera& camera);

  // x, y in pixels of the target; z the distance in front of the camera (0 for the overlay).
  Vector3 Project(const Vector3& world) const;
  // A distance in front of the camera as depth from 0 (near plane) to 1 (far plane), linear
  // across the screen so it can be interpolated there; 0 for the overlay.
  float Depth01(float viewZ) const;

 private:
  bool identity_ = true;
  bool orthographic_ = true;
  Matrix4x4 view_;
  Rect pixels_;
  float halfWidth_ = 1, halfHeight_ = 1;  // orthographic: world units; perspective: per unit of depth
  float near_ = 0.3f, far_ = 1000;
};

}  // namespace kova::platform
