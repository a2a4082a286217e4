// Inside the platform layer: the binders of the members the toolkit's classes hand to the
// scripts or take from them, one per class group, run by platform::BindLua after the value
// types and the scene objects. Main thread, into a state opened by LuaState.
#pragma once

#include <lua.hpp>

namespace kova::platform::lua {

void BindRender(lua_State* L);  // textures, sprites, materials, fonts
void BindUi(lua_State* L);      // rect transforms, graphics, images, raw images, texts
void BindCanvas(lua_State* L);  // canvases, canvas groups and canvas scalers
void BindEvents(lua_State* L);  // pointer event data
void BindTween(lua_State* L);   // tween handles, eases, loop types
void BindCurve(lua_State* L);   // animation curves and key frames

}  // namespace kova::platform::lua
