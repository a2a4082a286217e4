// The tutorial guide's pointer relay: pointer down, up and click on its object go to the
// callbacks the scripts set (one of each; setting replaces). Without a callback an event is
// ignored. Main thread.
#pragma once

#include "platform/ui.h"
#include "uikit/listener/ui_event_listener.h"

namespace kova {

class CGuideClick : public platform::UIBehaviour,
                    public platform::IPointerDownHandler,
                    public platform::IPointerUpHandler,
                    public platform::IPointerClickHandler {
 public:
  void AddClick(UIEventListener::PointerDelegate callback) { _onClick = std::move(callback); }
  void AddMouseDown(UIEventListener::PointerDelegate callback) { _onDown = std::move(callback); }
  void AddMouseUp(UIEventListener::PointerDelegate callback) { _onUp = std::move(callback); }
  void RemoveClick() { _onClick = nullptr; }
  void RemoveMouseDown() { _onDown = nullptr; }
  void RemoveMouseUp() { _onUp = nullptr; }

  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;
  void OnPointerClick(platform::PointerEventData& eventData) override;

 private:
  UIEventListener::PointerDelegate _onDown;
  UIEventListener::PointerDelegate _onUp;
  UIEventListener::PointerDelegate _onClick;
};

}  // namespace kova
