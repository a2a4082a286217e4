/*
 * Implements the parts of the event records that need the event system or a ray caster. Both are
 * held by Ref and looked up at each call, so a record that outlives them answers null or does
 * nothing.
 */
#include "platform/ui/events/event_data.h"

#include <fmt/format.h>

#include "platform/ui/events/event_system.h"
#include "platform/ui/raycast/base_raycaster.h"

namespace kova::platform {

BaseEventData::BaseEventData(EventSystem* eventSystem) : eventSystem_(eventSystem) {}

EventSystem* BaseEventData::eventSystem() const { return eventSystem_.Get(); }

GameObject* BaseEventData::selectedObject() const {
  EventSystem* system = eventSystem_.Get();
  return system != nullptr ? system->currentSelectedGameObject() : nullptr;
}

void BaseEventData::SetSelectedObject(GameObject* selected) {
  // Passes this record along as the cause; without an event system the request is dropped.
  if (EventSystem* system = eventSystem_.Get()) system->SetSelectedGameObject(selected, *this);
}

namespace {
Camera* CameraOf(const RaycastResult& hit) {
  // Null when nothing was hit or the caster is gone.
  const BaseRaycaster* caster = hit.module.Get();
  return caster != nullptr ? caster->eventCamera() : nullptr;
}
}  // namespace

Camera* PointerEventData::enterEventCamera() const { return CameraOf(pointerCurrentRaycast_); }
Camera* PointerEventData::pressEventCamera() const { return CameraOf(pointerPressRaycast_); }

std::string PointerEventData::ToString() const {
  auto name = [](const GameObject* object) { return object != nullptr ? object->name() : std::string("none"); };
  // With neither object set, the text ends in "press none, drag none".
  return fmt::format("<pointer {} at ({}, {}), press {}, drag {}{}>", pointerId_, position_.x, position_.y,
                     name(pointerPress()), name(pointerDrag()), dragging_ ? ", dragging" : "");
}

}  // namespace kova::platform
