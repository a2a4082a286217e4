#include "runtime/luahost/luahost_binder.h"
#include "runtime/runtime.h"

namespace kova::runtime {

void BindLua(lua_State* L) {
  BindLuaHost(L);
}

}  // namespace kova::runtime
