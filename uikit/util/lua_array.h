// A script table's array part (items 1..n) as a list, tables and functions kept by reference, so
// a consumer handing the items back to scripts gives them their own tables, not copies.
#pragma once

#include "platform/lua.h"

namespace kova {

// Empty for an empty or released table.
platform::Value::List ArrayItems(const platform::LuaTable& table);

}  // namespace kova
