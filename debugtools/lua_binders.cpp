#include "debugtools/debugtools.h"

namespace kova::debugtools {

// Nothing in this layer is script-facing yet.
void BindLua(lua_State*) {}

}  // namespace kova::debugtools
