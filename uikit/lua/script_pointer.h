// A component's pointer-handler setter taking a script function: the event system reuses its
// record, so the script gets a copy it may keep; nil clears the handler.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/ui.h"
#include "uikit/listener/ui_event_listener.h"

namespace kova {

template <class T, void (T::*Set)(UIEventListener::PointerDelegate)>
auto ScriptPointerSetter() {
  return [](T& self, std::function<void(std::shared_ptr<platform::PointerEventData>)> handler) {
    if (!handler) return (self.*Set)(nullptr);
    (self.*Set)([handler = std::move(handler)](platform::PointerEventData& e) {
      handler(std::make_shared<platform::PointerEventData>(e));
    });
  };
}

}  // namespace kova
