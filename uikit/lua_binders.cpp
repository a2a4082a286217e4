#include "uikit/uikit.h"

namespace kova::uikit {

// Nothing in this layer is script-facing yet.
void BindLua(lua_State*) {}

}  // namespace kova::uikit
