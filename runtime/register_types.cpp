#include "runtime/runtime.h"

namespace kova::runtime {

// Nothing in this layer is registered by name yet.
void RegisterTypes() {}

}  // namespace kova::runtime
