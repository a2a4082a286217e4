// Inside the tween library: the one pattern behind every shortcut, a tween of a property of an
// engine object reached through a getter and a setter and aimed at that object. Not for
// callers outside platform/tween.
#pragma once

#include <functional>

#include "platform/core/exception.h"
#include "platform/engine/object.h"
#include "platform/tween/tween.h"

namespace kova::platform::detail {

// `get(object)` reads the property, `set(object, value)` writes it; the object is held by a
// Ref, and the library kills the tween before it would touch a destroyed one. A null object
// raises ArgumentNullException naming `name`.
template <class T, class V, class Get, class Set>
Tween PropertyTween(T* object, const char* name, Get get, Set set, V endValue, float duration) {
  if (object == nullptr) throw ArgumentNullException("A property tween needs its object", name);
  const Ref<T> ref = object;
  return Tween::To(std::function<V()>([ref, get] { return get(*ref); }),
                   std::function<void(V)>([ref, set](V value) { set(*ref, value); }), endValue, duration)
      .SetTarget(object);
}

}  // namespace kova::platform::detail
