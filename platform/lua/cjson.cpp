// lua-cjson is linked statically; its header declares neither entry point for C++, so both
// are declared here as the archive exports them.
#include <lua.hpp>

#include "platform/lua/core_library.h"

extern "C" {
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
}

namespace kova::platform::lua::detail {

void RegisterCJson(lua_State* L) {
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "preload");
  lua_pushcfunction(L, luaopen_cjson);
  lua_setfield(L, -2, "cjson");
  lua_pushcfunction(L, luaopen_cjson_safe);
  lua_setfield(L, -2, "cjson.safe");
  lua_pop(L, 2);
}

}  // namespace kova::platform::lua::detail
