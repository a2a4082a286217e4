// One hit under a screen point: the object hit and where it stands in the drawing order.
// The event system sorts the hits of all ray casters with RaycastResult::DrawnAbove, the
// first hit being the one the pointer is over. Plain value; the object is held by a Ref, so a
// result kept across frames reads null once its object is destroyed.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/math.h"
#include "platform/render/camera.h"

namespace kova::platform {

struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Component> module;  // the ray caster that found it
  Ref<Camera> eventCamera;  // its canvas's camera; null for an overlay canvas
  float distance = 0;     // from the camera, world units (0 for an overlay canvas)
  int index = 0;          // place in its ray caster's own answer, nearest first
  int depth = 0;          // the graphic's place in its canvas's drawing order; higher is drawn later
  int sortingLayer = 0;   // the canvas's sorting layer value (the layers' order, not their id)
  int sortingOrder = 0;   // the canvas's sorting order
  Vector2 screenPosition;
  Vector3 worldPosition;

  bool isValid() const { return static_cast<bool>(gameObject); }
  void Clear() { *this = RaycastResult{}; }

  // True when `a` is drawn above `b` and so takes the pointer first: an overlay hit above a
  // camera's, a camera of higher depth above one of lower depth, then higher sorting layer,
  // sorting order and depth, then smaller distance, then the earlier place in its ray
  // caster's answer.
  static bool DrawnAbove(const RaycastResult& a, const RaycastResult& b);
};

}  // namespace kova::platform
