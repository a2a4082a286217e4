#include "boot/boot.h"

namespace kova::boot {

// Nothing in this layer is script-facing yet.
void BindLua(lua_State*) {}

}  // namespace kova::boot
