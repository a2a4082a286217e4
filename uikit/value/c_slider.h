// The engine's slider with one float change handler, reached by every value change. Main thread.
#pragma once

#include "platform/ui.h"
#include "uikit/listener/ui_event_listener.h"

namespace kova {

class CSlider : public platform::Slider {
 public:
  CSlider() = default;

  // Replaces the one handler; RemoveChange clears it whatever it is given.
  void AddChange(UIEventListener::FloatDelegate fun) { _onChange = std::move(fun); }
  void RemoveChange(const UIEventListener::FloatDelegate& /*fun*/ = nullptr) { _onChange = nullptr; }
  void OnChange(float val) {
    if (_onChange) _onChange(val);
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  UIEventListener::FloatDelegate _onChange;
};

}  // namespace kova
