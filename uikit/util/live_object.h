// The toolkit's check for an object argument that must be there: a script's nil or destroyed
// object reaches C++ as null, and an operation that would follow it raises
// ArgumentNullException naming the parameter instead.
#pragma once

#include "platform/core.h"

namespace kova {

// `object`, or ArgumentNullException("A live object is required", name) when it is null.
template <class T>
T* Live(T* object, const char* name) {
  if (object == nullptr) throw platform::ArgumentNullException("A live object is required", name);
  return object;
}

}  // namespace kova
