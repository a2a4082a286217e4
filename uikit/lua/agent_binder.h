// The host hooks as the scripts see them: `KovaUIAgent` with its installers, invokers, hook types
// and shared materials, and `ItemVo` with its four fields.
#pragma once

#include <lua.hpp>

namespace kova::uikit {

void BindAgent(lua_State* L);

}  // namespace kova::uikit
