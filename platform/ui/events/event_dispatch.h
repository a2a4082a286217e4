// Delivery of one event kind to scene objects: the handlers of that kind on an object, the
// nearest object (itself or an ancestor) that has one, and the guarded calls. A handler
// counts only while its component is active and enabled. A handler that throws is written
// to the engine log and delivery goes on with the next one. Main thread.
//   EventDispatch::ExecuteHierarchy(hit, data, &IPointerClickHandler::OnPointerClick);
#pragma once

#include <vector>

#include "platform/engine/game_object.h"

namespace kova::platform {

namespace detail {
// A component that may receive events now: alive, active in the hierarchy and, for a
// Behaviour, enabled.
bool IsEventReceiver(const Component* component);
// Writes the exception being handled to the engine log (call inside a catch block).
void ReportHandlerFailure() noexcept;
}  // namespace detail

class EventDispatch {
 public:
  // The receiving handlers of kind H on `object`, in component order.
  template <class H>
  static std::vector<H*> HandlersOn(const GameObject* object) {
    std::vector<H*> found;
    if (object == nullptr || !object->IsAlive()) return found;
    for (Component* c : object->components()) {
      if (auto* h = dynamic_cast<H*>(c); h != nullptr && detail::IsEventReceiver(c)) found.push_back(h);
    }
    return found;
  }

  template <class H>
  static bool CanHandle(const GameObject* object) {
    if (object == nullptr || !object->IsAlive()) return false;
    for (Component* c : object->components()) {
      if (dynamic_cast<H*>(c) != nullptr && detail::IsEventReceiver(c)) return true;
    }
    return false;
  }

  // `object` or its nearest ancestor with a receiving handler of kind H; null when none.
  template <class H>
  static GameObject* GetEventHandler(GameObject* object) {
    if (object == nullptr || !object->IsAlive()) return nullptr;
    for (Transform* t = object->transform(); t != nullptr; t = t->parent()) {
      if (CanHandle<H>(t->gameObject())) return t->gameObject();
    }
    return nullptr;
  }

  // Calls `method` with `data` on every receiving handler of kind H on `target` (the list is
  // taken before the first call; a handler destroyed or disabled by an earlier one is
  // skipped). True when at least one handler was called.
  template <class H, class D, class A>
  static bool Execute(GameObject* target, A& data, void (H::*method)(D&)) {
    const std::vector<H*> handlers = HandlersOn<H>(target);
    for (H* h : handlers) {
      if (!detail::IsEventReceiver(dynamic_cast<Component*>(h))) continue;
      try {
        (h->*method)(data);
      } catch (...) {
        detail::ReportHandlerFailure();
      }
    }
    return !handlers.empty();
  }

  // Execute on the nearest handler of `start`; the object that took the event, or null.
  template <class H, class D, class A>
  static GameObject* ExecuteHierarchy(GameObject* start, A& data, void (H::*method)(D&)) {
    GameObject* target = GetEventHandler<H>(start);
    if (target != nullptr) Execute(target, data, method);
    return target;
  }
};

}  // namespace kova::platform
