// Inside the boot layer: one binder per class group, run by boot::BindLua in this order, into a
// state opened by LuaState, on the main thread.
#pragma once

#include <lua.hpp>

namespace kova::boot::lua {

void BindWebHttp(lua_State* L);
void BindGameSendLose(lua_State* L);

}  // namespace kova::boot::lua
