// Inside the engine: which per-frame calls (Update, LateUpdate) a component class overrides, so
// the engine's per-step lists hold only the components with work in that step. A component
// made without Mark (by a factory that does not know its class) is taken to override both.
#pragma once

#include <memory>
#include <type_traits>

#include "platform/engine/component.h"

namespace kova::platform::detail {

struct FrameCallsOf {
  // `&T::Update` names Component's own member only when no class on the way down declares one;
  // an override out of reach here (protected or private) makes the test fail, and counts as one.
  template <class T>
  static constexpr bool Update() {
    return !requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; };
  }
  template <class T>
  static constexpr bool LateUpdate() {
    return !requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; };
  }

  template <class T>
  static T* Mark(T* component) {
    component->callsUpdate_ = Update<T>();
    component->callsLateUpdate_ = LateUpdate<T>();
    return component;
  }
  template <class T>
  static std::unique_ptr<T> Mark(std::unique_ptr<T> component) {
    Mark(component.get());
    return component;
  }
};

}  // namespace kova::platform::detail
