#include "platform/ui/selectables/selectable.h"

#include "platform/engine/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/events/event_system.h"

namespace kova::platform {

void Selectable::SetInteractable(bool interactable) {
  if (interactable_ == interactable) return;
  interactable_ = interactable;
  if (!interactable_) {
    if (EventSystem* system = EventSystem::current(); system != nullptr && system->currentSelectedGameObject() == gameObject()) {
      system->SetSelectedGameObject(nullptr);
    }
  }
  EvaluateAndTransition();
}

bool Selectable::IsInteractable() const { return interactable_ && groupsAllowInteraction_ && isActiveAndEnabled(); }

void Selectable::Select() {
  EventSystem* system = EventSystem::current();
  if (system != nullptr && !system->alreadySelecting()) system->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button() != InputButton::Left || !IsInteractable()) return;
  isPointerDown_ = true;
  isPointerInside_ = true;  // a press is over the control even where no enter came first
  EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button() != InputButton::Left) return;
  isPointerDown_ = false;
  EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  isPointerInside_ = true;
  EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
  isPointerInside_ = false;
  EvaluateAndTransition();
}

void Selectable::OnSelect(BaseEventData&) {
  hasSelection_ = true;
  EvaluateAndTransition();
}

void Selectable::OnDeselect(BaseEventData&) {
  hasSelection_ = false;
  EvaluateAndTransition();
}

void Selectable::OnEnable() {
  groupsAllowInteraction_ = GroupsAllowInteraction();
  EventSystem* system = EventSystem::current();
  hasSelection_ = system != nullptr && system->currentSelectedGameObject() == gameObject();
  state_ = ComputeState();
  DoStateTransition(state_, true);
}

void Selectable::OnDisable() {
  isPointerInside_ = false;
  isPointerDown_ = false;
  hasSelection_ = false;
  state_ = SelectionState::Normal;
  DoStateTransition(state_, true);
}

void Selectable::OnCanvasGroupChanged() {
  groupsAllowInteraction_ = GroupsAllowInteraction();
  EvaluateAndTransition();
}

void Selectable::OnTransformParentChanged() { OnCanvasGroupChanged(); }

bool Selectable::GroupsAllowInteraction() const {
  for (const Transform* t = transform(); t != nullptr; t = t->parent()) {
    bool ignoreParents = false;
    for (const CanvasGroup* group : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!group->IsActive()) continue;
      if (!group->interactable()) return false;
      ignoreParents = ignoreParents || group->ignoreParentGroups();
    }
    if (ignoreParents) return true;
  }
  return true;
}

void Selectable::DoStateTransition(SelectionState, bool) {}

void Selectable::EvaluateAndTransition(bool instant) {
  if (!isActiveAndEnabled()) return;
  const SelectionState state = ComputeState();
  if (state == state_) return;
  state_ = state;
  DoStateTransition(state_, instant);
}

Selectable::SelectionState Selectable::ComputeState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (IsPressed()) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (isPointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

}  // namespace kova::platform
