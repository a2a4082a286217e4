#include "uikit/uikit.h"

namespace kova::uikit {

// Nothing in this layer is registered by name yet.
void RegisterTypes() {}

}  // namespace kova::uikit
