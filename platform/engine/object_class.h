// Inside the engine: the run-time class an engine object is reported under (Values, ToString).
#pragma once

#include "platform/core/class_info.h"

namespace kova::platform {
class Object;
}

namespace kova::platform::detail {

// The object's declared class; for a class never declared, the nearest engine class above it.
ClassedPointer ClassifyObject(const Object& object);

}  // namespace kova::platform::detail
