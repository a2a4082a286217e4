// Inside the runtime layer: the game socket's binder, run by runtime::BindLua on the main
// thread into a state opened by LuaState, after the layers below.
#pragma once

#include <lua.hpp>

namespace kova::runtime::net {

void BindNet(lua_State* L);

}  // namespace kova::runtime::net
