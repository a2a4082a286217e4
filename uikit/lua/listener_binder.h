// Script bindings of the pointer listeners: UIEventListener with its handler types, CClick,
// CEnterExit and CBoxCollider. Lua functions are the handlers (nil clears one); a pointer
// handler gets its own copy of the event record, which it may keep. Bind on the main thread,
// after platform::BindLua, before scripts run.
#pragma once

#include <lua.hpp>

namespace kova::uikit {

void BindListeners(lua_State* L);

}  // namespace kova::uikit
