// The ray-cast filter question: may a ray cast at this screen point hit here? A graphic asks it
// of itself (its own hit area, such as an image's alpha test); any other component that
// answers it (a mask, a rect mask) is asked for every graphic below it. Main thread.
#pragma once

#include "platform/math.h"

namespace kova::platform {

class Camera;

class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  // `eventCamera` null: a screen-space-overlay canvas.
  virtual bool IsRaycastLocationValid(const Vector2& screenPoint, Camera* eventCamera) = 0;
};

}  // namespace kova::platform
