// Canvases: the roots of UI drawing. A root canvas (no enabled canvas above it) in a screen-
// space mode drives its RectTransform: size, position, rotation and scale are the canvas's, so
// writes of one's own are overwritten. A nested canvas reads its root's render mode, camera and
// scale factor, and sorts with its root unless it overrides sorting. Main thread.
#pragma once

#include <string>

#include "platform/math.h"
#include "platform/ui/ui_behaviour.h"

namespace kova::platform {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// A root screen-space canvas covers the screen, or its camera's viewport, at `scaleFactor`
// pixels per unit, with its pivot at the middle.
class Canvas : public UIBehaviour {
 public:
  Canvas() = default;

  // Runs the UI's part of the render step now: root canvas rects, layout, clipping and the
  // rebuild of every graphic marked dirty.
  static void ForceUpdateCanvases();

  // A root canvas's own; a nested canvas answers with its root's.
  RenderMode renderMode() const;
  void SetRenderMode(RenderMode mode);
  // The camera of a screen-space-camera canvas (without one it is placed like an overlay) and
  // the event camera of a world-space canvas; not kept alive by the canvas.
  Camera* worldCamera() const;
  void SetWorldCamera(Camera* camera);
  // World units in front of the camera at which a screen-space-camera canvas stands.
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float distance);
  // Screen pixels per canvas unit (the canvas scaler sets it); 0 or less counts as 1. A change
  // is told to the UI behaviours below as a canvas hierarchy change.
  float scaleFactor() const;
  void SetScaleFactor(float factor);
  // Sprite pixels that make one canvas unit at scale factor 1.
  float referencePixelsPerUnit() const;
  void SetReferencePixelsPerUnit(float pixels);

  // A nested canvas that does not override sorting draws in its parent canvas's place and
  // answers with that canvas's layer and order; its own are kept for when it does.
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool override);
  // Clamped to -32768 to 32767, the engine's range.
  int sortingOrder() const;
  void SetSortingOrder(int order);
  int sortingLayerID() const;
  void SetSortingLayerID(int id);
  std::string sortingLayerName() const;
  // An unknown name is refused with an engine-console warning.
  void SetSortingLayerName(const std::string& name);

  bool isRootCanvas() const { return !parentCanvas_; }
  Canvas* rootCanvas() const;
  // The nearest enabled canvas above this one, or null for a root.
  Canvas* parentCanvas() const { return parentCanvas_.Get(); }
  // The pixels a root screen-space canvas covers: the screen, or its camera's viewport.
  Rect pixelRect() const;

  // A root screen-space canvas brings its rect in line with the screen and its camera; the
  // render step calls this every frame, the setters above whenever they change something.
  void UpdateRootRect();

 protected:
  // Gives the object a RectTransform when it has none.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;
  void OnCanvasHierarchyChanged() override;

 private:
  void FindParentCanvas();
  // Tells the UI behaviours below (this object's included) that the canvases changed.
  void HierarchyChanged();

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera_;
  float planeDistance_ = 100;
  float scaleFactor_ = 1;
  float referencePixelsPerUnit_ = 100;
  bool overrideSorting_ = false;
  int sortingOrder_ = 0;
  int sortingLayerID_ = 0;
  Ref<Canvas> parentCanvas_;
};

}  // namespace kova::platform
