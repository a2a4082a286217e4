// Inside the binding: what every state opened by LuaState gets before any binder runs.
#pragma once

#include <lua.hpp>

#include <string_view>

#include "platform/lua/context.h"

namespace kova::platform::lua::detail {

// The value types' metatables, `print` to the print hook and the global `IsNull`.
void OpenCoreLibrary(lua_State* L, Context& c);
// `require`, `dofile` and `loadfile` through the binding's script reader; no native code:
// package.loadlib, the C module loaders, package.cpath and ffi are removed.
void OpenScriptLoader(lua_State* L, Context& c);
// "cjson" and "cjson.safe" in package.preload, from the statically linked lua-cjson.
void RegisterCJson(lua_State* L);

// Runs one of the binding's own Lua snippets with the `nargs` values on top as its arguments,
// leaving `nresults` results; InvalidOperationException if it fails.
void RunSnippet(lua_State* L, std::string_view code, int nargs, int nresults);

}  // namespace kova::platform::lua::detail
