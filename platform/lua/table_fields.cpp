/*
 * Turns one list entry at a time into a fixed run of Lua stack slots, so that a field is found by
 * adding to an index. The constructor lays down the list and the names, Read replaces what lies
 * above them with one entry and its raw values, and the getters look at those slots. A getter
 * therefore speaks of the last Read, which must have returned true.
 */
#include "platform/lua/table_fields.h"

#include <cmath>
#include <limits>

#include "platform/core/exception.h"
#include "platform/lua/context.h"

namespace kova::platform {

LuaFieldReader::LuaFieldReader(const LuaTable& list, const std::vector<std::string>& fieldNames) : LuaTable(list) {
  lua::detail::Context& c = Open();
  L_ = c.current;
  const int slots = static_cast<int>(fieldNames.size()) * 2 + 3;
  if (!lua_checkstack(L_, slots)) throw InvalidOperationException("The Lua stack cannot grow by " + std::to_string(slots));
  top_ = lua_gettop(L_);
  lua_rawgeti(L_, LUA_REGISTRYINDEX, ref_);
  names_.reserve(fieldNames.size());
  for (const std::string& name : fieldNames) {
    lua_pushlstring(L_, name.data(), name.size());
    names_.emplace_back(name);
  }
  // With top_ 5 and two names, the list is at 6, the names at 7 and 8, the entry at 9 and its
  // values at 10 and 11.
  entry_ = lua_gettop(L_) + 1;
}

LuaFieldReader::~LuaFieldReader() { lua_settop(L_, top_); }

std::size_t LuaFieldReader::Count() const { return lua_objlen(L_, top_ + 1); }

bool LuaFieldReader::Read(std::size_t k) {
  lua_settop(L_, entry_ - 1);
  lua_rawgeti(L_, top_ + 1, static_cast<int>(k));
  if (lua_type(L_, entry_) != LUA_TTABLE) return false;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    // lua_rawget swaps this copy for the value, so the name stays for the next entry and value i
    // lands at entry_ + 1 + i.
    lua_pushvalue(L_, top_ + 2 + static_cast<int>(i));
    lua_rawget(L_, entry_);
  }
  return true;
}

LuaTable LuaFieldReader::Entry() const { return lua::detail::MakeReference<LuaTable>(Open(), L_, entry_); }

std::int32_t LuaFieldReader::GetInt32(std::size_t field, LuaTable::Rounding rounding) const {
  const int index = entry_ + 1 + static_cast<int>(field);
  const int type = lua_type(L_, index);
  if (type == LUA_TNIL) return 0;
  if (type == LUA_TNUMBER) {
    const double d = lua_tonumber(L_, index);
    const double whole = rounding == LuaTable::Rounding::Truncate ? std::trunc(d) : std::nearbyint(d);
    // Compared as a double, since casting an out-of-range one is undefined. -2.7 truncates to -2;
    // nearbyint takes 2.5 to 2 in the default rounding mode.
    if (whole >= std::numeric_limits<std::int32_t>::min() && whole <= std::numeric_limits<std::int32_t>::max()) {
      return static_cast<std::int32_t>(whole);
    }
  }
  // Another type, NaN or out of range: the table's own getter raises its error.
  return Entry().GetInt32(names_[field], rounding);
}

bool LuaFieldReader::GetBool(std::size_t field) const {
  const int index = entry_ + 1 + static_cast<int>(field);
  const int type = lua_type(L_, index);
  if (type == LUA_TNIL) return false;
  if (type == LUA_TBOOLEAN) return lua_toboolean(L_, index) != 0;
  return Entry().GetBool(names_[field]);
}

}  // namespace kova::platform
