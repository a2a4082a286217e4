// Inside the boot layer: one binder per class group, run by boot::BindLua in this order. Each
// registers its classes into a state opened by LuaState, on the main thread.
#pragma once

#include <lua.hpp>

namespace kova::boot::lua {

void BindStartScreens(lua_State* L);
void BindDevice(lua_State* L);
void BindSdk(lua_State* L);
void BindWebHttp(lua_State* L);
void BindGameSendLose(lua_State* L);
void BindHttpMassLoad(lua_State* L);

}  // namespace kova::boot::lua
