// The text mesh effects' bindings (BindTextEffects): COutline's pass count and Gradient's two
// colours. Mesh rebuilds call the effects; scripts only set them.
#pragma once

#include <lua.hpp>

namespace kova {

void BindTextEffects(lua_State* L);

}  // namespace kova
