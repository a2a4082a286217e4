#include "modules/modules.h"

namespace kova::modules {

// Nothing in this layer is script-facing yet.
void BindLua(lua_State*) {}

}  // namespace kova::modules
