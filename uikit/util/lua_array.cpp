/*
 * Copies a script table's items into a list in index order, counting from 1 as scripts do.
 */
#include "uikit/util/lua_array.h"

namespace kova {

platform::Value::List ArrayItems(const platform::LuaTable& table) {
  platform::Value::List items;
  if (!table) return items;
  const std::size_t n = table.Length();
  items.reserve(n);
  for (std::size_t i = 1; i <= n; ++i) items.push_back(table.Get(platform::Value(static_cast<std::int64_t>(i))));
  return items;
}

}  // namespace kova
