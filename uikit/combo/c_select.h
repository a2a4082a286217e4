// Reports gaining (true) and losing (false) the event system's selection. When a press moves the
// selection to the object itself or one of its descendants, nothing is reported and one frame
// later the object takes the selection back (reporting true again, never false in between).
// Main thread; the return runs as a routine of this component.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"
#include "uikit/listener/ui_event_listener.h"

namespace kova {

class CSelect : public platform::UIBehaviour, public platform::ISelectHandler, public platform::IDeselectHandler {
 public:
  CSelect() = default;

  void AddSelect(UIEventListener::BoolDelegate callback) { _onSelect = std::move(callback); }
  void RemoveSelect() { _onSelect = nullptr; }
  // Waits a frame, selects this object again, waits one more frame.
  platform::Routine ReturnSelect();

  void OnSelect(platform::BaseEventData& eventData) override;
  void OnDeselect(platform::BaseEventData& eventData) override;

  bool ignoreChildSelect = true;

 private:
  UIEventListener::BoolDelegate _onSelect;
};

}  // namespace kova
