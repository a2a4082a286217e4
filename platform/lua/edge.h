// The one edge where calls cross between Lua and C++. Every C function the binding gives Lua is
// Dispatch: it runs an Entry, turns a C++ exception into a Lua error with its message (raised
// only after the C++ frames that held objects are gone) and checks the stack balance.
// ProtectedCall is the way back: a Lua error inside a call from C++ becomes a LuaException.
#pragma once

#include <lua.hpp>

#include <string>

#include "platform/core/exception.h"
#include "platform/lua/context.h"

namespace kova::platform::lua::detail {

// A script passed a value of the wrong type at stack index `index`.
class ArgumentMismatch : public Exception {
 public:
  ArgumentMismatch(int index, std::string expected, std::string got)
      : Exception(expected + " expected, got " + got), index(index), expected(std::move(expected)), got(std::move(got)) {}
  int index;
  std::string expected;
  std::string got;
};

// The lua_CFunction of every bound entry (its upvalue 1 is the Entry).
int Dispatch(lua_State* L);

// Calls the function below the `nargs` arguments on top of L's stack with the binding's
// message handler, leaving `nresults` results (LUA_MULTRET: all). A Lua error becomes a
// LuaException with the error's message and the traceback where it was raised.
void ProtectedCall(lua_State* L, Context& c, int nargs, int nresults);

// The message handler's entry: the error's text, keeping the traceback in the context.
void PushMessageHandler(lua_State* L, Context& c);

// The text of an error value: strings and numbers as they are, other values by their type.
std::string ErrorText(lua_State* L, int index);

}  // namespace kova::platform::lua::detail
