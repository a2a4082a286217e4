#include "modules/modules.h"

namespace kova::modules {

// Nothing in this layer is registered by name yet.
void RegisterTypes() {}

}  // namespace kova::modules
