/*
 * Turns the optional result of a table lookup into a plain function reference, so callers test
 * only that.
 */
#include "uikit/render/script_functions.h"

namespace kova {

platform::LuaFunction ScriptFunction(const platform::LuaTable& table, const char* name) {
  std::optional<platform::LuaFunction> function = table.GetFunction(name);
  return function ? std::move(*function) : platform::LuaFunction();
}

}  // namespace kova
