/*
 * Gives scripts static entry points that pass the load report on to LuaEngine, read JSON nodes and
 * flatten a table into text. The JSON helpers answer a missing node or key with an empty result,
 * while the table conversion throws on a key of the wrong kind.
 */
#include "runtime/luahost/lua_util.h"

#include <lua.hpp>

#include "foundation/glog.h"
#include "platform/core/exception.h"
#include "runtime/luahost/lua_engine.h"

namespace kova {

void LuaUtil::LuaLoadComplete() {
  GLog::Info("===> LuaLoadComplete <==");
  LuaEngine::Instance()->LuaLoadComplete();
}

std::string LuaUtil::GetJsonString(const std::shared_ptr<platform::Json>& node, const std::string& key) {
  if (!node || !node->is_object()) return {};
  const auto found = node->find(key);
  return found == node->end() ? std::string() : platform::JsonText(*found);
}

std::shared_ptr<platform::Json> LuaUtil::GetJsonData(const std::shared_ptr<platform::Json>& node,
                                                     const std::string& key) {
  if (!node || !node->is_object()) return nullptr;
  const auto found = node->find(key);
  // Being a copy, the child outlives its parent, and changes to it do not reach the parent.
  return found == node->end() ? nullptr : std::make_shared<platform::Json>(*found);
}

std::map<std::string, std::string> LuaUtil::LuaTable2Dictionary(const platform::LuaTable& table) {
  std::map<std::string, std::string> out;
  if (!table) return out;
  for (const auto& [key, value] : table.Pairs()) {
    // An array-style table such as {"a"} fails here, because its key is the number 1.
    if (key.Kind() != platform::ValueKind::String) {
      throw platform::InvalidCastException("LuaTable2Dictionary takes text keys only, not " +
                                           std::string(platform::KindName(key.Kind())) + " " + key.ToText());
    }
    out.insert_or_assign(key.ToText(), value.ToText());
  }
  return out;
}

}  // namespace kova
