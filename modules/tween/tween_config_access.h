// Inside the tween configuration's export and import: the script functions and tables they
// go through and the fixed text around the script file. Main thread, with a live client.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/lua.h"

namespace kova::tween_config {

// The text the script file starts and ends with, around the serialised configuration.
inline constexpr std::string_view kFilePrefix = "ConfigMgr.initConfig(\"CfgTween\",";
inline constexpr std::string_view kFileSuffix = ");";

// The live client's script function; InvalidOperationException when there is none.
platform::LuaFunction ScriptFunction(std::string_view name);
// ConfigMgr.getConfig("CfgTween"); an error when it gives no table.
platform::LuaTable Configuration();
// The table under `key`, made empty and stored when missing and `create` is set; none when
// missing otherwise, or when the value there is no table.
std::optional<platform::LuaTable> TableIn(const platform::LuaTable& table, const std::string& key, bool create);
// "transform" for an object named like the root, else the object's name.
std::string ObjectKey(const platform::GameObject& object, const std::string& rootName);

}  // namespace kova::tween_config
