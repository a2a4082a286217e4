// The graphic ray caster: on a canvas's object, finds the graphics of that canvas (those whose
// nearest canvas it is: a nested canvas needs a ray caster of its own) under a screen point.
// Main thread.
#pragma once

#include <cstdint>

#include "platform/engine/object.h"
#include "platform/ui/raycast/base_raycaster.h"

namespace kova::platform {

class Canvas;

// A graphic is hit when it is a ray-cast target, drawn (depth not -1), not culled, its rect
// holds the point, it lies within the camera's far clip distance along the ray, and
// Graphic::Raycast agrees.
class GraphicRaycaster : public BaseRaycaster {
 public:
  GraphicRaycaster() = default;

  // True (the default): graphics turned away from the viewer (their front facing away from
  // the camera, or from the screen on an overlay canvas) are not hit.
  bool ignoreReversedGraphics() const { return ignoreReversedGraphics_; }
  void SetIgnoreReversedGraphics(bool ignore) { ignoreReversedGraphics_ = ignore; }

  // The canvas on this object; null when there is none. Looked up again only after the
  // scene's structure (components coming and going among them) changed.
  Canvas* canvas() const;
  // Null on an overlay canvas and on a camera canvas without a camera; the canvas's camera
  // otherwise (a world-space canvas without one uses the main camera).
  Camera* eventCamera() const override;
  // Hits of this canvas, drawn last (nearest) first. Points outside the event camera's
  // viewport hit nothing.
  void Raycast(const Vector2& screenPoint, std::vector<RaycastResult>& results) override;

 private:
  bool ignoreReversedGraphics_ = true;
  mutable Ref<Canvas> canvas_;
  mutable std::uint64_t canvasStructure_ = 0;  // detail::sceneChanges.structure when looked up
};

}  // namespace kova::platform
