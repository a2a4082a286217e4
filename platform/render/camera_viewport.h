// Viewport coordinates of a camera: a world point as shares of the camera's view (0 to 1 from
// the bottom-left, z the distance in front of it), for layouts that must not depend on pixels.
#pragma once

#include "platform/render/camera.h"

namespace kova::platform {

Vector3 WorldToViewportPoint(const Camera& camera, const Vector3& world);

}  // namespace kova::platform
