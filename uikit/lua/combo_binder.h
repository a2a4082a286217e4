// The combo box's bindings (BindCombos): CComboBox with its two enumerations, ComboBoxBaseVO
// (made with ComboBoxBaseVO.New()) and CSelect.
#pragma once

#include <lua.hpp>

namespace kova {

void BindCombos(lua_State* L);

}  // namespace kova
