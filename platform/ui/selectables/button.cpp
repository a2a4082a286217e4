/*
 * Routes left clicks and submits through one press, which invokes the listeners only while the
 * button is interactable.
 */
#include "platform/ui/selectables/button.h"

namespace kova::platform {

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button() != InputButton::Left) return;
  Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

void Button::Press() {
  if (!IsInteractable()) return;
  onClick_.Invoke();
}

}  // namespace kova::platform
