// Button: a selectable with a click event. onClick fires on a click with the primary button,
// and on a submit while the button is selected, when the button is active and interactable.
// Listeners run synchronously inside the pointer or submit event. Main thread.
#pragma once

#include "platform/ui/events/ui_event.h"
#include "platform/ui/selectables/selectable.h"

namespace kova::platform {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  UIEvent<>& onClick() { return onClick_; }

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

 private:
  void Press();

  UIEvent<> onClick_;
};

}  // namespace kova::platform
