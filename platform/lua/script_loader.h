// Inside the binding: loading a script through the binding's script reader.
#pragma once

#include <lua.hpp>

#include <string>
#include <string_view>

namespace kova::platform::lua::detail {

// The reader's name of a module ("A.B" -> "A/B") and of a file ("A/B.lua" -> "A/B").
std::string ModuleScriptName(std::string_view module);
std::string FileScriptName(std::string_view file);

enum class LoadResult { Loaded, NotFound, Invalid };
// Pushes the script's chunk (named "@" + the reader's path) when Loaded; otherwise `error`
// says why. `path` is the reader's path for the name either way.
LoadResult LoadScript(lua_State* L, const std::string& name, std::string& path, std::string& error);

}  // namespace kova::platform::lua::detail
