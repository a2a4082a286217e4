#include "boot/boot.h"

namespace kova::boot {

// Nothing in this layer is registered by name yet.
void RegisterTypes() {}

}  // namespace kova::boot
