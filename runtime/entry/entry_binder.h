// The game entry's script-facing helpers: GameObjectUtil, LangUtil, PlatformExtUtil and the
// SceneTrigger component. Run by the runtime layer's BindLua, on the main thread.
#pragma once

#include <lua.hpp>

namespace kova {

void BindEntry(lua_State* L);

}  // namespace kova
