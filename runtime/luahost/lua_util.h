// LuaUtil: the static helpers the scripts call: their load-complete report, field access on JSON
// nodes and a script table turned into a text map. Main thread.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/json.h"
#include "platform/lua/reference.h"

namespace kova {

class LuaUtil {
 public:
  // Logs "===> LuaLoadComplete <==" and runs LuaEngine's LuaLoadComplete.
  static void LuaLoadComplete();
  // The text form of the child `key` of a JSON object node; "" when the node is none, not an
  // object or has no such key.
  static std::string GetJsonString(const std::shared_ptr<platform::Json>& node, const std::string& key);
  // The child node (a copy), or none.
  static std::shared_ptr<platform::Json> GetJsonData(const std::shared_ptr<platform::Json>& node, const std::string& key);
  // One entry per table entry, the value in its text form ("True" for true); a key that is not
  // a text raises InvalidCastException. An empty reference gives an empty map.
  static std::map<std::string, std::string> LuaTable2Dictionary(const platform::LuaTable& table);
};

}  // namespace kova
