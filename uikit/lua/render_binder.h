// The item render view's bindings (BindRenders): CBaseRender's selection, handlers, default
// label, index and flags. The render logic and the page view are reached by the scripts only
// through the functions of the tables they bind.
#pragma once

#include <lua.hpp>

namespace kova {

void BindRenders(lua_State* L);

}  // namespace kova
