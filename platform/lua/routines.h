// Script routines: Lua coroutines driven by the engine's routines on a host component.
//   coroutine.start(fn, ...)     starts fn(...) as a routine; its first step runs inside the call;
//                                returns the coroutine (nil when the host cannot run routines)
//   coroutine.wait(seconds)      inside it: resumes at engine time (scaled) >= now + seconds
//   coroutine.step([frames])     inside it: resumes that many frames later (1 by default)
//   coroutine.stop(co)           stops it; stopping one that ended is harmless
// A routine ends with its function, an error (written through the binding's error hook with its
// traceback), coroutine.stop, or when the host is destroyed or its object deactivated. A plain
// coroutine.yield inside one waits a frame. Main thread only.
#pragma once

#include <lua.hpp>

namespace kova::platform {

class Behaviour;

// Adds the four functions to the state's `coroutine` table, running routines on `host`.
void OpenLuaRoutines(lua_State* L, Behaviour& host);
// How many routines started on the state have not ended yet (a runner steps frames while any do).
int PendingLuaRoutines(lua_State* L);

}  // namespace kova::platform
