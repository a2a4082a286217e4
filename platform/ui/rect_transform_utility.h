// Conversions between screen points and rect transforms, and the bounds of a subtree of rects.
// A null camera means a screen-space-overlay canvas: world space is screen pixels there, and a
// screen point casts a ray straight along +z. Main thread.
#pragma once

#include "platform/math.h"

namespace kova::platform {

class Camera;
class RectTransform;
class Transform;

class RectTransformUtility {
 public:
  // The ray a screen point casts: the camera's, or along +z from (x, y, -100) without one.
  static Ray ScreenPointToRay(const Camera* camera, const Vector2& screenPoint);
  // Where that ray meets the plane of `rect`. False (and `worldPoint` untouched) when the ray
  // runs parallel to the plane, or meets it behind the camera.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                 const Camera* camera, Vector3& worldPoint);
  // The same point in the rect's own space (x, y); false as above.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                 const Camera* camera, Vector2& localPoint);
  // The point lies in `rect` (left and bottom edges in, right and top edges out).
  static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                           const Camera* camera);
  // The camera's screen point, or (x, y) of the world point without a camera.
  static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);

  // The box around the rects of `child` and every active object below it, in `root`'s local
  // space; objects without a RectTransform add nothing. Zero when none.
  static Bounds CalculateRelativeRectTransformBounds(const Transform& root, const Transform& child);
  static Bounds CalculateRelativeRectTransformBounds(const Transform& trans);
};

}  // namespace kova::platform
