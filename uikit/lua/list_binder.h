// The virtualised list's bindings (BindLists): CList's data, render class and template, draw
// and tween handlers, jumps, selection, drag steps and authored fields, and CList.DragMode;
// the ring list CLoopList (centre index and handler, mode, scale) with CLoopList.Mode; and
// CListDymatic's layout switches.
// A list's renders are reached through LuaItemRenders (their script instances).
#pragma once

#include <lua.hpp>

namespace kova {

void BindLists(lua_State* L);

}  // namespace kova
