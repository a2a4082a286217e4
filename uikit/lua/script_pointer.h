// A component's pointer-handler setter taking a script function: the event system reuses its
// record, so the script gets a copy it may keep; nil clears the handler. And a pointer step
// (a drag step, a click) the scripts call with an event record of their own.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/ui.h"
#include "uikit/listener/ui_event_listener.h"
#include "uikit/util/live_object.h"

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

// A nil event raises ArgumentNullException instead of being followed.
template <class T, void (T::*Step)(platform::PointerEventData&)>
auto ScriptPointerStep() {
  return [](T& self, std::shared_ptr<platform::PointerEventData> e) { (self.*Step)(*Live(e.get(), "eventData")); };
}

}  // namespace kova
