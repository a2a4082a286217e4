#include "foundation/foundation.h"

namespace kova::foundation {

// Nothing in this layer is registered by name yet.
void RegisterTypes() {}

}  // namespace kova::foundation
