// The engine's scroll bar with one float change handler, reached by every value change. Main
// thread.
#pragma once

#include "platform/ui.h"
#include "uikit/listener/ui_event_listener.h"

namespace kova {

class CScrollBar : public platform::Scrollbar {
 public:
  CScrollBar() = default;

  // Replaces, or clears, the one handler.
  void AddChange(UIEventListener::FloatDelegate fun) { _onChange = std::move(fun); }
  void RemoveChange() { _onChange = nullptr; }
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
