// The one drag the toolkit announces at a time (its object and data), the layer under which drag
// clones are made, and the switch that lets drags begin (off until the scripts turn it on).
// Main thread; process-wide. A drag ends only through StopDarg of the same object, or when that
// object is destroyed (a destroyed object no longer counts as dragging).
#pragma once

#include "platform/core.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace kova {

class DragManager {
 public:
  static inline bool DragAble = false;

  static bool IsDraging() { return static_cast<bool>(_currentDrag); }
  static const platform::Value& DragData() { return _currentData; }
  static platform::GameObject* CurrentDrag() { return _currentDrag.Get(); }
  // Unset (or destroyed): the UI root's rect, stored and answered.
  static platform::RectTransform* DragLayer();
  static void SetDragLayer(platform::RectTransform* value) { _dragLayer = value; }
  // Nothing while a drag is announced.
  static void StartDrag(platform::GameObject* go, const platform::Value& data);
  // Clears the announced drag when it is go's.
  static void StopDarg(platform::GameObject* go);

 private:
  static inline platform::Ref<platform::RectTransform> _dragLayer;
  static inline platform::Ref<platform::GameObject> _currentDrag;
  static inline platform::Value _currentData;
};

}  // namespace kova
