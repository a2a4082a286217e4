// One hit of a UI ray cast: what was hit, by which ray caster, and the keys that order hits
// nearest first (see BaseRaycaster::RaycastAll). Safe to keep across frames: the object and the
// ray caster are held by Ref.
#pragma once

#include "platform/engine.h"
#include "platform/math.h"

namespace kova::platform {

class BaseRaycaster;

struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<BaseRaycaster> module;
  // World units from the ray's origin; 0 on a screen-space-overlay canvas.
  float distance = 0;
  // Place among the hits of the same ray caster.
  float index = 0;
  // The hit graphic's drawing order (Graphic::depth): higher is drawn later, on top.
  int depth = 0;
  int sortingLayer = 0;  // the canvas's sorting layer id
  int sortingOrder = 0;
  Vector3 worldPosition;
  Vector3 worldNormal;
  Vector2 screenPosition;
  int displayIndex = 0;

  bool isValid() const { return module && gameObject; }
  void Clear() { *this = RaycastResult{}; }
};

}  // namespace kova::platform
