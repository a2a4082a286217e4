// Inside the binding: the members that LuaJIT's compiler can trace through (a transform's
// position and local position, read and written). Their Lua side calls exported C functions
// through LuaJIT's FFI, so a compiled loop no longer ends at each call. Rule: the scripts
// never see `ffi` or a cdata: the FFI is taken once, while the state opens, by a chunk of the
// binding that gets it as an argument; the C functions take plain numbers (an object's slot
// and generation, checked like a Ref) and give plain numbers, and every other call goes the
// bound member's old way, errors included.
#pragma once

#include <lua.hpp>

#include "platform/lua/context.h"

namespace kova::platform::lua::detail {

// While the state opens, before the scripts' libraries lose `ffi`.
void OpenFfiMembers(lua_State* L, Context& c);

// Puts the traced members in place of the bound properties they stand for (Transform's
// position and localPosition); after the platform's classes are bound.
void InstallFfiMembers(lua_State* L);

// An object userdata at `index` is disposed: the members forget its handle, so that it raises
// as any disposed object does.
void ForgetFfiHandle(lua_State* L, int index);

}  // namespace kova::platform::lua::detail
