// Inside the foundation layer: one binder per class group, run by foundation::BindLua in this
// order. Each registers its classes into a state opened by LuaState, on the main thread.
#pragma once

#include <lua.hpp>

namespace kova::foundation::lua {

void BindGLog(lua_State* L);
void BindByteArray(lua_State* L);
void BindSystemConfig(lua_State* L);
void BindUrlUtil(lua_State* L);

}  // namespace kova::foundation::lua
