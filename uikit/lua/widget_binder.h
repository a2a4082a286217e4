// The scripts' view of the sprite, symbol font, texture and label widgets: CSprite, CFont,
// CTexture and CLabel with their properties, handlers (Lua functions) and tween shortcuts
// (handles to chain settings on; a sprite's gradient tween takes a ColorGradient).
// Bind on the main thread, after the layer's RegisterTypes and before scripts run.
#pragma once

#include <lua.hpp>

namespace kova {

void BindWidgets(lua_State* L);

}  // namespace kova
