/*
 * Folds the pointer, the selection and the permission to interact into one visual state and shows
 * it on the target graphic. The event handlers each update a flag and call EvaluateAndTransition,
 * which acts only when ComputeState gives a different state. The setters of the look, and enabling
 * and disabling, call DoStateTransition directly, because the look must be applied even where the
 * state stays the same.
 */
#include "platform/ui/selectables/selectable.h"

#include "platform/engine/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphics/image.h"
#include "platform/ui/events/event_system.h"

namespace kova::platform {

void Selectable::SetTransition(Transition transition) {
  if (transition == transition_) return;
  transition_ = transition;
  DoStateTransition(state_, true);
}

void Selectable::SetColors(const ColorBlock& colors) {
  colors_ = colors;
  DoStateTransition(state_, true);
}

void Selectable::SetSpriteState(const SpriteState& sprites) {
  spriteState_ = sprites;
  DoStateTransition(state_, true);
}

Graphic* Selectable::targetGraphic() const { return targetGraphic_.Get(); }

void Selectable::SetTargetGraphic(Graphic* graphic) {
  targetGraphic_ = graphic;
  DoStateTransition(state_, true);
}

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic_.Get()); }

void Selectable::SetInteractable(bool interactable) {
  if (interactable_ == interactable) return;
  interactable_ = interactable;
  // interactable_ is already false here, so a state worked out while the selection is being
  // cleared comes out as Disabled.
  if (!interactable_) {
    if (EventSystem* system = EventSystem::current(); system != nullptr && system->currentSelectedGameObject() == gameObject()) {
      system->SetSelectedGameObject(nullptr);
    }
  }
  EvaluateAndTransition();
}

// The canvas groups' answer is cached; it is refreshed on enable, on a canvas group change and on
// a new parent, not on each call.
bool Selectable::IsInteractable() const { return interactable_ && groupsAllowInteraction_ && isActiveAndEnabled(); }

void Selectable::Select() {
  EventSystem* system = EventSystem::current();
  // A call made while the event system is already changing its selection is dropped, not queued.
  if (system != nullptr && !system->alreadySelecting()) system->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button() != InputButton::Left || !IsInteractable()) return;
  isPointerDown_ = true;
  isPointerInside_ = true;  // a press is over the control even where no enter came first
  EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  // Unlike OnPointerDown, this does not ask for IsInteractable: a control turned off while held
  // must still drop the flag, or it would show Pressed once turned on again.
  if (eventData.button() != InputButton::Left) return;
  isPointerDown_ = false;
  EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  isPointerInside_ = true;
  EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
  // isPointerDown_ stays set, so sliding off a held control ends Pressed and sliding back on
  // restores it.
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
  // Read before ComputeState, which depends on it through IsInteractable. The selection is asked
  // of the event system again because OnDisable cleared the flag.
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

// Walks from this object up to the root. A group that forbids interaction ends the walk at once,
// even beside one that ignores its parents; an ignoring group takes effect only after the other
// groups on its object have been checked. So an ignoring group on a child shields it from a
// forbidding group on its parent.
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

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  // Normal is let through on an inactive control so that OnDisable can reset the look.
  if (!isActiveAndEnabled() && state != SelectionState::Normal) return;
  Color tint = colors_.normalColor;
  Sprite* sprite = nullptr;
  switch (state) {
    case SelectionState::Normal:
      break;
    case SelectionState::Highlighted:
      tint = colors_.highlightedColor;
      sprite = spriteState_.highlightedSprite.Get();
      break;
    case SelectionState::Pressed:
      tint = colors_.pressedColor;
      sprite = spriteState_.pressedSprite.Get();
      break;
    case SelectionState::Selected:
      tint = colors_.selectedColor;
      sprite = spriteState_.selectedSprite.Get();
      break;
    case SelectionState::Disabled:
      tint = colors_.disabledColor;
      sprite = spriteState_.disabledSprite.Get();
      break;
  }
  if (transition_ == Transition::ColorTint) {
    if (Graphic* graphic = targetGraphic_.Get()) {
      // The multiplier scales alpha too: at 0.5, the default highlighted tint becomes 0.475 per
      // colour channel with alpha 0.5.
      const float m = colors_.colorMultiplier;
      graphic->CrossFadeColor({tint.r * m, tint.g * m, tint.b * m, tint.a * m}, instant ? 0 : colors_.fadeDuration, true, true);
    }
  } else if (transition_ == Transition::SpriteSwap) {
    DoSpriteSwap(sprite);
  }
}

void Selectable::DoSpriteSwap(Sprite* sprite) {
  if (Image* target = image()) target->SetOverrideSprite(sprite);
}

void Selectable::EvaluateAndTransition(bool instant) {
  // The flags set meanwhile are kept, and OnEnable works out the state afresh.
  if (!isActiveAndEnabled()) return;
  const SelectionState state = ComputeState();
  // Repeated events that leave the state alone must not start the fade again.
  if (state == state_) return;
  state_ = state;
  DoStateTransition(state_, instant);
}

// The first match wins: a selected control under the pointer shows Selected, not Highlighted, and
// shows Pressed while it is held.
Selectable::SelectionState Selectable::ComputeState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (IsPressed()) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (isPointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

}  // namespace kova::platform
