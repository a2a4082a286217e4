/*
 * Finds script functions by name and opens tables inside the tween configuration, for export and
 * import alike. A missing function ends in an exception, a missing table in an empty result or a
 * new table.
 */
#include "modules/tween/tween_config_access.h"

#include <fmt/format.h>

#include "runtime/luahost/lua_engine.h"

namespace kova::tween_config {

platform::LuaFunction ScriptFunction(std::string_view name) {
  std::optional<platform::LuaFunction> function = LuaEngine::Instance()->GetFunction(name);
  if (!function) throw platform::InvalidOperationException(fmt::format("the scripts have no function {}", name));
  return std::move(*function);
}

platform::LuaTable Configuration() {
  return ScriptFunction("ConfigMgr.getConfig").Invoke<platform::LuaTable>(std::string("CfgTween"));
}

std::optional<platform::LuaTable> TableIn(const platform::LuaTable& table, const std::string& key, bool create) {
  if (std::optional<platform::LuaTable> found = table.GetTable(platform::Value(key))) return found;
  // A value that is not a table stays as it is, even with `create`.
  if (!create || !table.Get(platform::Value(key)).IsNil()) return std::nullopt;
  table.Set(platform::Value(key), platform::Value(platform::Value::Map{}));
  // Read back, since the caller needs a handle on the stored table.
  return table.GetTable(platform::Value(key));
}

std::string ObjectKey(const platform::GameObject& object, const std::string& rootName) {
  return object.name() == rootName ? std::string("transform") : object.name();
}

}  // namespace kova::tween_config
