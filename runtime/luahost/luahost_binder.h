// The Lua host's classes for the scripts: LuaEngine (with Instance and DestroyInstance),
// LuaEngineClient, LuaUtil, GlobalDataManager and the JSON node LuaUtil reads ("JsonData").
// Run by the runtime layer's BindLua, on the main thread.
#pragma once

#include <lua.hpp>

namespace kova {

void BindLuaHost(lua_State* L);

}  // namespace kova
