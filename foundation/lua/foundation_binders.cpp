/*
 * Runs this layer's four class binders in turn on one Lua state.
 */
#include "foundation/foundation.h"
#include "foundation/lua/binders.h"

namespace kova::foundation {

void BindLua(lua_State* L) {
  lua::BindGLog(L);
  lua::BindByteArray(L);
  lua::BindSystemConfig(L);
  lua::BindUrlUtil(L);
}

}  // namespace kova::foundation
