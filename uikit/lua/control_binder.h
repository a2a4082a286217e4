// The basic controls' bindings (BindControls): CButton's state, handlers, sizes and authored
// fields, CButtonEffect's fields, and CPanel's canvas, sorting order, close button and title.
#pragma once

#include <lua.hpp>

namespace kova {

void BindControls(lua_State* L);

}  // namespace kova
