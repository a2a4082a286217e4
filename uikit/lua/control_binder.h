// The basic controls' bindings (BindControls): CButton's state, handlers, sizes and authored
// fields, CButtonEffect's fields, CPanel's canvas, sorting order, close button and title,
// CCheckBox's silent setter and change chain, and CToggle's state and animation steps.
#pragma once

#include <lua.hpp>

namespace kova {

void BindControls(lua_State* L);

}  // namespace kova
