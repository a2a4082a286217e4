// The click event of a template's button as a list of calls by name (PersistentCall): once
// awake, every click of the Button on the same object runs the calls in order, after the
// button's own listeners. Without a Button on its object it does nothing. Main thread.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/reflection/persistent_call.h"
#include "platform/ui/events/ui_event.h"

namespace kova::platform {

class Button;

class ClickCalls : public Behaviour {
 public:
  std::vector<PersistentCall> calls;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Ref<Button> button_;
  UIListenerId listener_ = 0;
};

}  // namespace kova::platform
