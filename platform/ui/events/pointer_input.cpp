/*
 * Takes each finger through press, hover, drag and release, then delivers the queued scroll turns.
 * Process updates a pointer's record and ray casts before anything else, because the later steps
 * take the object under the pointer from that record. Press stores the pressed object and the drag
 * target there, Drag and Release read them back, and Release clears them. Records stay in the map
 * after a lift, which lets the next press compare itself with the last one.
 */
#include "platform/ui/events/pointer_input.h"

#include "platform/app/input.h"
#include "platform/engine/scene_changes.h"
#include "platform/engine/time.h"
#include "platform/ui/events/event_dispatch.h"
#include "platform/ui/events/event_handlers.h"
#include "platform/ui/events/event_system.h"
#include "platform/ui/raycast/base_raycaster.h"

namespace kova::platform::detail {

void PointerInput::Process() {
  // Cleared here and set again for each touch found, so a pointer that is down but unseen after
  // the loop has vanished.
  for (auto& [id, pointer] : pointers_) pointer.seen = false;
  const std::vector<Touch> touches = Input::Touches();  // a handler may reset the input
  for (const Touch& touch : touches) {
    Pointer& pointer = PointerFor(touch.fingerId);
    pointer.seen = true;
    PointerEventData& data = pointer.data;
    const bool released = touch.phase == TouchPhase::Ended;
    // Lifted and put down again between two frames: the old press ends first.
    if (touch.phase == TouchPhase::Began && pointer.down) Release(pointer, true);
    // A finger first seen lifted went down and up between two frames.
    const bool pressed = !pointer.down;
    data.Reset();
    // The delta needs the old position, so it is set before the new one. A fresh press gets zero:
    // a finger lifted at x 100 and put down at x 300 has not moved 200 pixels.
    data.SetDelta(pressed ? Vector2{} : touch.position - data.position());
    data.SetPosition(touch.position);
    data.SetScrollDelta({});
    data.SetButton(InputButton::Left);
    Raycast(data);
    if (pressed) Press(pointer);
    // A lifting touch skips Drag, so movement in its last frame neither begins a drag nor sends a
    // drag event.
    if (released) {
      Release(pointer, true);
    } else {
      Hover(pointer, data.pointerCurrentRaycast().gameObject.Get());
      Drag(pointer);
    }
  }
  // A touch that vanished without lifting (the input was reset): its press ends unclicked.
  for (auto& [id, pointer] : pointers_) {
    if (pointer.down && !pointer.seen) Release(pointer, false);
  }
  std::vector<Scroll> scrolls;
  // The queue is emptied before delivery, so a turn queued by a scroll handler waits for the next
  // step.
  scrolls.swap(scrolls_);
  for (const Scroll& scroll : scrolls) ProcessScroll(scroll);
}

const PointerEventData* PointerInput::Find(int pointerId) const {
  const auto found = pointers_.find(pointerId);
  return found == pointers_.end() ? nullptr : &found->second.data;
}

void PointerInput::CancelAll() {
  for (auto& [id, pointer] : pointers_) {
    if (pointer.down) Release(pointer, false);
  }
}

PointerInput::Pointer& PointerInput::PointerFor(int id) {
  // Map elements keep their address when others are added, so the returned reference stays valid
  // as new fingers arrive.
  auto [it, added] = pointers_.try_emplace(id, &system_);
  if (added) it->second.data.SetPointerId(id);
  return it->second;
}

void PointerInput::Raycast(PointerEventData& data) {
  BaseRaycaster::RaycastAll(data.position(), hits_);
  // Without a hit the result has a null object but still carries the screen position.
  RaycastResult first = hits_.empty() ? RaycastResult{} : hits_.front();
  first.screenPosition = data.position();
  data.SetPointerCurrentRaycast(first);
}

void PointerInput::Hover(Pointer& pointer, GameObject* over) {
  PointerEventData& data = pointer.data;
  data.SetPointerEnter(over);
  // The handlers are searched again when the object or the structure count differs, since a
  // changed scene can give the same object another nearest handler.
  if (over == nullptr || pointer.hovered.Get() != over || pointer.hoverStructure != sceneChanges.structure) {
    pointer.hovered = over;
    pointer.hoveredExit = EventDispatch::GetEventHandler<IPointerExitHandler>(over);
    pointer.hoveredEnter = EventDispatch::GetEventHandler<IPointerEnterHandler>(over);
    pointer.hoverStructure = sceneChanges.structure;
  }
  GameObject* exitTarget = pointer.hoveredExit.Get();
  GameObject* enterTarget = pointer.hoveredEnter.Get();
  // The old target's exit goes out before the new target's enter.
  if (GameObject* leaving = pointer.exitTarget.Get(); leaving != nullptr && leaving != exitTarget) {
    EventDispatch::Execute(leaving, data, &IPointerExitHandler::OnPointerExit);
  }
  pointer.exitTarget = exitTarget;
  if (enterTarget != nullptr && enterTarget != pointer.entered.Get()) {
    EventDispatch::Execute(enterTarget, data, &IPointerEnterHandler::OnPointerEnter);
  }
  pointer.entered = enterTarget;
}

void PointerInput::Press(Pointer& pointer) {
  PointerEventData& data = pointer.data;
  GameObject* over = data.pointerCurrentRaycast().gameObject.Get();
  pointer.down = true;
  data.SetEligibleForClick(true);
  data.SetDragging(false);
  data.SetUseDragThreshold(true);
  data.SetPressPosition(data.position());
  data.SetPointerPressRaycast(data.pointerCurrentRaycast());
  // Hovering first makes enter arrive before the select and pointer-down events.
  Hover(pointer, over);

  GameObject* selectTarget = EventDispatch::GetEventHandler<ISelectHandler>(over);
  if (selectTarget != system_.currentSelectedGameObject()) system_.SetSelectedGameObject(selectTarget, data);

  GameObject* pressed = EventDispatch::GetEventHandler<IPointerDownHandler>(over);
  if (pressed == nullptr) pressed = EventDispatch::GetEventHandler<IPointerClickHandler>(over);
  const double now = Time::unscaledTime();
  // With a multi-click time of 0.3, presses of one object at 1.00, 1.25 and 1.60 seconds count 1,
  // 2 and 1, the last coming 0.35 after the one before. A press that nothing takes never counts as
  // a repeat.
  const bool repeat = pressed != nullptr && pressed == data.lastPress() && now - data.clickTime() < system_.multiClickTime();
  data.SetClickCount(repeat ? data.clickCount() + 1 : 1);
  data.SetClickTime(now);
  data.SetPointerPress(pressed);
  data.SetRawPointerPress(over);
  data.SetPointerDrag(EventDispatch::GetEventHandler<IDragHandler>(over));
  if (pressed != nullptr) EventDispatch::Execute(pressed, data, &IPointerDownHandler::OnPointerDown);
  // Read back from the record, as the pointer-down handler may have destroyed the drag target.
  if (GameObject* drag = data.pointerDrag()) {
    EventDispatch::Execute(drag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
  }
}

void PointerInput::Drag(Pointer& pointer) {
  PointerEventData& data = pointer.data;
  GameObject* drag = data.pointerDrag();
  if (!pointer.down || drag == nullptr || !data.IsPointerMoving()) return;
  if (!data.dragging()) {
    const float threshold = static_cast<float>(system_.pixelDragThreshold());
    // The straight distance from the press position counts, not the path travelled. With a
    // threshold of 10, an offset of (6, 7) is about 9.2 and waits, while (6, 8) is exactly 10 and
    // begins the drag.
    if (data.useDragThreshold() && Vector2::Distance(data.pressPosition(), data.position()) < threshold) return;
    EventDispatch::Execute(drag, data, &IBeginDragHandler::OnBeginDrag);
    // Set after the begin-drag event, whose handler still sees dragging as false. The first drag
    // event follows in the same frame.
    data.SetDragging(true);
  }
  // A button inside a dragged scroll view loses its press here. An object that is both pressed and
  // dragged keeps it and can still be clicked on release.
  if (GameObject* pressed = data.pointerPress(); pressed != nullptr && pressed != drag) {
    EventDispatch::Execute(pressed, data, &IPointerUpHandler::OnPointerUp);
    data.SetEligibleForClick(false);
    data.SetPointerPress(nullptr);
    data.SetRawPointerPress(nullptr);
  }
  if (GameObject* target = data.pointerDrag()) EventDispatch::Execute(target, data, &IDragHandler::OnDrag);
}

void PointerInput::Release(Pointer& pointer, bool allowClick) {
  PointerEventData& data = pointer.data;
  GameObject* over = data.pointerCurrentRaycast().gameObject.Get();
  GameObject* pressed = data.pointerPress();
  if (pressed != nullptr) EventDispatch::Execute(pressed, data, &IPointerUpHandler::OnPointerUp);
  pressed = data.pointerPress();  // an up handler may have destroyed it
  // Lifting outside the pressed object gives it the up event alone.
  if (allowClick && pressed != nullptr && data.eligibleForClick() &&
      pressed == EventDispatch::GetEventHandler<IPointerClickHandler>(over)) {
    EventDispatch::Execute(pressed, data, &IPointerClickHandler::OnPointerClick);
  }
  if (data.dragging()) {
    // Drop comes before end drag and before the record is cleared, so a drop handler can still
    // read what is being dragged.
    if (allowClick) EventDispatch::ExecuteHierarchy(over, data, &IDropHandler::OnDrop);
    if (GameObject* drag = data.pointerDrag()) EventDispatch::Execute(drag, data, &IEndDragHandler::OnEndDrag);
  }
  // Saved for the click count of the next press; it is null when a drag took the press away, so
  // that press starts again at 1.
  data.SetLastPress(pressed);
  data.SetPointerPress(nullptr);
  data.SetRawPointerPress(nullptr);
  data.SetPointerDrag(nullptr);
  data.SetEligibleForClick(false);
  data.SetDragging(false);
  pointer.down = false;
  // Hovering over nothing sends the exit last and forgets the entered object, so the next press
  // enters it anew.
  Hover(pointer, nullptr);
}

void PointerInput::ProcessScroll(const Scroll& scroll) {
  // Scroll turns have a pointer record of their own, which leaves the fingers' positions and
  // presses untouched.
  Pointer& pointer = PointerFor(PointerEventData::kScrollPointerId);
  PointerEventData& data = pointer.data;
  data.Reset();
  data.SetDelta({});
  data.SetPosition(scroll.position);
  data.SetScrollDelta(scroll.delta);
  Raycast(data);
  EventDispatch::ExecuteHierarchy(data.pointerCurrentRaycast().gameObject.Get(), data, &IScrollHandler::OnScroll);
}

}  // namespace kova::platform::detail
