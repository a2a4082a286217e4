// Receives what is dropped on its object: while a drag is announced, the drop handler gets the
// announced data (a script table arrives as the same table). Main thread.
#pragma once

#include "platform/core.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "uikit/listener/ui_event_listener.h"

namespace kova {

class CDrop : public platform::Behaviour, public platform::IDropHandler {
 public:
  CDrop() = default;

  void AddDrop(UIEventListener::ObjectDelegate handler) { _onDrop = std::move(handler); }
  void RemoveDrop() { _onDrop = nullptr; }
  void OnDrop(platform::PointerEventData& eventData) override;

 protected:
  void OnDestroy() override;

 private:
  UIEventListener::ObjectDelegate _onDrop;
};

}  // namespace kova
