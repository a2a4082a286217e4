// The base of the UI layer's components: a behaviour that also hears of changes to its rect,
// to the canvas groups above it and to the canvases above it. Main thread. The notifications
// reach only components that are active and enabled; an exception escaping one is written to
// the engine console and the next component still hears of the change.
#pragma once

#include "platform/engine.h"

namespace kova::platform {

namespace detail {
struct UiNotify;
}

class UIBehaviour : public Behaviour {
 public:
  // Active in the hierarchy and enabled.
  bool IsActive() const { return isActiveAndEnabled(); }
  bool IsDestroyed() const { return IsDestroying(); }

 protected:
  UIBehaviour() = default;

  // The rect of this object's RectTransform changed (size, or position of its corners relative
  // to the pivot); after the rects below it were brought up to date.
  virtual void OnRectTransformDimensionsChange() {}
  // A canvas group on this object or above it changed, appeared or went away.
  virtual void OnCanvasGroupChanged() {}
  // A canvas on this object or above it was enabled, disabled, added or moved.
  virtual void OnCanvasHierarchyChanged() {}

 private:
  friend struct detail::UiNotify;
};

namespace detail {
// Sends the notifications above; each walk copies what it visits first, so a handler may
// change the hierarchy.
struct UiNotify {
  // The UI behaviours on `object`.
  static void DimensionsChanged(GameObject& object);
  // The UI behaviours on `root`'s object and every object below it that is active.
  static void CanvasGroupChanged(Transform& root);
  static void CanvasHierarchyChanged(Transform& root);
};
}  // namespace detail

}  // namespace kova::platform
