#include "runtime/runtime.h"

namespace kova::runtime {

// Nothing in this layer is script-facing yet.
void BindLua(lua_State*) {}

}  // namespace kova::runtime
