// Reading the same few fields of every table in a script list: LuaFieldReader pushes the list and
// the field names once and each entry once, where LuaTable's getters push the table again for
// every field. Reads are raw; values convert and fail as LuaTable's getters do. Main thread only;
// while a reader lives it keeps its values on top of the Lua stack: push nothing under them.
#pragma once

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/value.h"
#include "platform/lua/reference.h"

namespace kova::platform {

class LuaFieldReader : private LuaTable {
 public:
  // InvalidOperationException when the list is empty, its state closed or on another thread.
  LuaFieldReader(const LuaTable& list, const std::vector<std::string>& fieldNames);
  ~LuaFieldReader();
  LuaFieldReader(const LuaFieldReader&) = delete;
  LuaFieldReader& operator=(const LuaFieldReader&) = delete;

  // The list's length, as LuaTable::Length.
  std::size_t Count() const;
  // Reads entry k (from 1) and its fields; false when the entry is not a table.
  bool Read(std::size_t k);

  // Of the entry last read: a reference to it, and a field by its place in fieldNames, as
  // LuaTable::GetInt32 and LuaTable::GetBool (missing: 0 and false) read it, errors included.
  LuaTable Entry() const;
  std::int32_t GetInt32(std::size_t field, LuaTable::Rounding rounding) const;
  bool GetBool(std::size_t field) const;

 private:
  lua_State* L_ = nullptr;
  int top_ = 0;  // the stack's top before the reader: the list is at top_ + 1, the names follow
  int entry_ = 0;  // where the entry goes; its fields follow it
  std::vector<Value> names_;
};

}  // namespace kova::platform
