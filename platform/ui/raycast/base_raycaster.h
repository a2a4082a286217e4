// Ray casters: components that find what lies under a screen point. Every enabled one is
// listed; RaycastAll asks them all and orders the hits nearest first. Main thread.
// The order, nearest first: a hit on a screen-space-overlay canvas (no event camera) before one
// seen through a camera, and through a camera of higher depth before a lower one; then the
// higher sorting layer (by its place among the layers), the higher sorting order, the higher
// depth (drawn later), the smaller distance, and last the ray caster's own order.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/ui/raycast/raycast_result.h"
#include "platform/ui/ui_behaviour.h"

namespace kova::platform {

class Camera;

class BaseRaycaster : public UIBehaviour {
 public:
  // Appends this caster's hits at `screenPoint`, each with its index among them.
  virtual void Raycast(const Vector2& screenPoint, std::vector<RaycastResult>& results) = 0;
  // The camera whose screen the points are on; null for a screen-space-overlay canvas.
  virtual Camera* eventCamera() const = 0;

  // Enabled ray casters on active objects, in the order they were enabled.
  static std::vector<BaseRaycaster*> raycasters();
  // Replaces `results` with the hits of every ray caster, nearest first.
  static void RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& results);
  // True when `a` comes before `b` in that order.
  static bool Nearer(const RaycastResult& a, const RaycastResult& b);

 protected:
  BaseRaycaster() = default;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace kova::platform
