// How renders and views read a script class's optional functions: the field when it holds a
// function, an empty reference for anything else (absent, a number, a table). The read is raw:
// a function inherited through the table's metatable is not seen.
#pragma once

#include "platform/lua.h"

namespace kova {

platform::LuaFunction ScriptFunction(const platform::LuaTable& table, const char* name);

}  // namespace kova
