// The embedded Lua interpreter (LuaJIT 2.1) and its binding layer: one LuaState per client, the
// binder for C++ classes, references to script values, the object table, the script reader, the
// log and delegate hooks. BindLua registers the platform's own script-facing types into a state.
// Everything here is main-thread only, except delegates, which may be called from any thread.
#pragma once

#include <lua.hpp>

#include "platform/lua/class_binder.h"
#include "platform/lua/copied_classes.h"
#include "platform/lua/delegate.h"
#include "platform/lua/lua_binding.h"
#include "platform/lua/lua_exception.h"
#include "platform/lua/looper.h"
#include "platform/lua/lua_state.h"
#include "platform/lua/object_table.h"
#include "platform/lua/reference.h"
#include "platform/lua/routines.h"
#include "platform/lua/script_reader.h"
#include "platform/lua/stack.h"

namespace kova::platform {

// The platform's script-facing types: Vector2/3/4, Quaternion, Color and Rect with their `New`,
// Bytes, the scene objects' members (GameObject, Component, Behaviour, Transform), and the
// members the toolkit hands to scripts: rect transforms, graphics, images, raw images, texts,
// textures, sprites, materials, fonts, pointer event data, tween handles with Ease, LoopType
// and TweenClock, animation curves with their key frames. Call it before the other layers'.
void BindLua(lua_State* L);

}  // namespace kova::platform
