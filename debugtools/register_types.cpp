#include "debugtools/debugtools.h"

namespace kova::debugtools {

// Nothing in this layer is registered by name yet.
void RegisterTypes() {}

}  // namespace kova::debugtools
