// Pointer enter and exit handling for a UI object: each event goes to its handler when one is set,
// under any number of touches. The handlers stay until the component is destroyed with its object.
// Main thread.
#pragma once

#include <utility>

#include "platform/ui.h"
#include "uikit/listener/ui_event_listener.h"

namespace kova {

class CEnterExit : public platform::UIBehaviour,
                   public platform::IPointerEnterHandler,
                   public platform::IPointerExitHandler {
 public:
  CEnterExit() = default;

  void AddEnter(UIEventListener::PointerDelegate callback) { _onEnter = std::move(callback); }
  void RemoveEnter() { _onEnter = nullptr; }
  void AddExit(UIEventListener::PointerDelegate callback) { _onExit = std::move(callback); }
  void RemoveExit() { _onExit = nullptr; }

  void OnPointerEnter(platform::PointerEventData& eventData) override;
  void OnPointerExit(platform::PointerEventData& eventData) override;

 private:
  UIEventListener::PointerDelegate _onEnter;
  UIEventListener::PointerDelegate _onExit;
};

}  // namespace kova
