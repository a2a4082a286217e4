// The rect mask: clips the maskable graphics below it to its rect, culls those it leaves
// nothing of, and makes ray casts at points outside it miss everything below it. The clipping
// is worked out in the engine's render step, before graphics rebuild. Main thread.
#pragma once

#include "platform/math.h"
#include "platform/ui/raycast/raycast_filter.h"
#include "platform/ui/ui_behaviour.h"

namespace kova::platform {

class RectTransform;

// The rectangle is taken in the root canvas's space (a box around the corners: made for
// unrotated rects). Nested rect masks narrow each other; a canvas that overrides sorting below
// a mask is drawn apart and not clipped.
class RectMask2D : public UIBehaviour, public ICanvasRaycastFilter {
 public:
  RectMask2D() = default;

  RectTransform* rectTransform() const;
  // The box around the rect's corners in its root canvas's local space; its own rect without a
  // canvas.
  Rect canvasRect() const;
  bool IsRaycastLocationValid(const Vector2& screenPoint, Camera* eventCamera) override;

 protected:
  // Gives the object a RectTransform when it has none.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

namespace detail {
// The box around the local rect's corners under a matrix into canvas space.
Rect BoxInSpace(const Rect& local, const Matrix4x4& toSpace);
}  // namespace detail

}  // namespace kova::platform
