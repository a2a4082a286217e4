// The ring carousel's bindings (BindHoops): CHoop's data, render class, handlers, turns, steps
// and authored fields, and CHoop.HoopMode.
#pragma once

#include <lua.hpp>

namespace kova {

void BindHoops(lua_State* L);

}  // namespace kova
