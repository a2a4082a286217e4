/*
 * Holds an on/off state, settles it with an optional group and shows it by fading a graphic.
 * Clicks and submits go through Flip, setters go straight to Set, and Set stores the state,
 * consults the group, plays the fade and then raises the event. Group membership follows the
 * enabled state: OnEnable registers and OnDisable unregisters.
 */
#include "platform/ui/selectables/toggle.h"

#include "platform/ui/graphics/graphic.h"
#include "platform/ui/selectables/toggle_group.h"

namespace kova::platform {

ToggleGroup* Toggle::group() const { return group_.Get(); }

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
  group_ = group;
  // A disabled toggle only remembers its group; OnEnable registers it later.
  if (group == nullptr || !isActiveAndEnabled()) return;
  group->RegisterToggle(this);
  if (isOn_ && ActiveGroup() != nullptr) group->NotifyToggleOn(this);
}

Graphic* Toggle::graphic() const { return graphic_.Get(); }

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = graphic;
  PlayEffect(true);
}

void Toggle::PlayEffect(bool instant) {
  Graphic* check = graphic_.Get();
  if (check == nullptr) return;
  const bool fade = !instant && toggleTransition_ == ToggleTransition::Fade;
  check->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, fade ? 0.1f : 0.0f, true);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button() == InputButton::Left) Flip();
}

void Toggle::OnSubmit(BaseEventData&) { Flip(); }

void Toggle::OnEnable() {
  Selectable::OnEnable();
  PlayEffect(true);
  if (ToggleGroup* group = group_.Get()) {
    group->RegisterToggle(this);
    if (isOn_ && ActiveGroup() != nullptr) group->NotifyToggleOn(this);
  }
}

void Toggle::OnDisable() {
  if (ToggleGroup* group = group_.Get()) group->UnregisterToggle(this);
  Selectable::OnDisable();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* group = group_.Get()) group->UnregisterToggle(this);
}

void Toggle::Flip() {
  if (IsInteractable()) Set(!isOn_, true, true);
}

ToggleGroup* Toggle::ActiveGroup() const {
  ToggleGroup* group = group_.Get();
  return group != nullptr && group->isActiveAndEnabled() && isActiveAndEnabled() ? group : nullptr;
}

void Toggle::Set(bool on, bool notify, bool byClick) {
  const bool previous = isOn_;
  isOn_ = on;
  bool keptOn = false;  // the group refused to let the last toggle go off
  if (ToggleGroup* group = ActiveGroup()) {
    if (isOn_) {
      group->NotifyToggleOn(this);  // the others report their change in any case
    } else if (!group->allowSwitchOff() && !group->switchingAllOff_ && !group->AnyTogglesOn()) {
      isOn_ = true;
      keptOn = true;
    }
  }
  if (previous != isOn_) PlayEffect(false);
  // Clicking the only toggle that is on goes true, false, true: no net change, yet it reports on
  // again. SetIsOn(false) on it ends the same way without an event.
  if (notify && (previous != isOn_ || (keptOn && byClick))) onValueChanged_.Invoke(isOn_);
}

}  // namespace kova::platform
