// The event system: turns each frame's touches into pointer events on the objects under
// them, keeps the current selection and sends the selection, update-selected, move, submit
// and cancel events. It runs in the engine's Input step (after Input::BeginFrame), so input
// queued between two frames reaches handlers before any Start or Update of the next frame.
// Only the current event system processes input: the first one enabled; when it is disabled,
// the next enabled one in order takes over. Main thread.
//
// The rules, per pointer (each touch is one pointer, its finger id the pointer id):
// - The first hit of BaseRaycaster::RaycastAll (every enabled ray caster, nearest first) is
//   the object under the pointer.
// - Press: the pointer enters what it touches (enter and exit go to the nearest handler of
//   each kind; moving between objects whose nearest handler is the same sends nothing). The
//   nearest select handler of the hit becomes the selection (none clears it), the deselect
//   carrying this pointer's record. The press goes to the nearest pointer-down handler;
//   without one, the nearest click handler takes the press. The drag target is the nearest
//   object with a drag handler; it gets the potential-drag event at once.
// - Click count: a press taken by the same object as the previous press of this pointer,
//   less than multiClickTime after it (engine unscaled time), counts one up; else it is 1.
// - Movement: a drag begins once the pointer has moved pixelDragThreshold pixels from the
//   press position (at the first movement when the potential-drag handler cleared
//   useDragThreshold); the drag target gets begin drag, then one drag event per frame with
//   movement. When the drag target is not the pressed object, the pressed object gets its
//   up event as the drag begins and no click follows.
// - Release: up to the pressed object; click to it when the nearest click handler of the
//   object now under the pointer is that object; while dragging, drop to the nearest drop
//   handler under the pointer, then end drag to the drag target; then the touch exits.
// A finger put down and lifted between two frames is pressed and released in one frame;
// each frame sees one position per finger. Disabling the event system, or a touch vanishing
// without lifting, ends the presses: up and end drag, no click and no drop. The toolkit's multi-touch test reads
// Input::TouchCount(), which counts the touches processed in the same frame.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/ui/events/event_data.h"

namespace kova::platform {

namespace detail {
class PointerInput;
}

class EventSystem : public Behaviour {
 public:
  EventSystem();
  ~EventSystem() override;

  // Null when no event system is enabled.
  static EventSystem* current();

  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  // Deselect to the nearest deselect handler of the old selection, then select to the nearest
  // select handler of the new one, both with `cause` (a plain record when none is given).
  // Selecting the current selection does nothing. A call made by a select or deselect handler
  // while a selection change runs is refused with an engine-log error.
  void SetSelectedGameObject(GameObject* selected);
  void SetSelectedGameObject(GameObject* selected, BaseEventData& cause);
  bool alreadySelecting() const { return selecting_; }

  int pixelDragThreshold() const { return pixelDragThreshold_; }  // pixels; 10 by default
  void SetPixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels; }
  double multiClickTime() const { return multiClickTime_; }  // seconds; 0.3 by default
  void SetMultiClickTime(double seconds) { multiClickTime_ = seconds; }
  // Arrow keys send move, Return submit and Escape cancel to the selection (on by default).
  bool sendNavigationEvents() const { return sendNavigationEvents_; }
  void SetSendNavigationEvents(bool send) { sendNavigationEvents_ = send; }

  // A scroll-wheel turn at a screen point (host and tests), delivered in the next Input
  // step to the nearest scroll handler under the point.
  void QueueScroll(const Vector2& position, const Vector2& delta);

  // The record of a pointer this event system has seen (a touch keeps its record after it
  // lifts, for the double-click rule), or null.
  const PointerEventData* GetPointerData(int pointerId) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Process();  // one Input step
  bool SendUpdateSelected();
  void SendNavigation();

  std::unique_ptr<detail::PointerInput> pointers_;
  Ref<GameObject> selected_;
  FrameHookId hook_ = 0;
  bool hooked_ = false;
  bool selecting_ = false;
  int pixelDragThreshold_ = 10;
  double multiClickTime_ = 0.3;
  bool sendNavigationEvents_ = true;
};

}  // namespace kova::platform
