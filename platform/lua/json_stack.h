// JSON values across the script boundary: a JSON value reaches a script as the table (or plain
// value) of its content, objects with their members and arrays as sequences; a script's table
// becomes a JSON object or array by its content (ValueToJson's rules). Include it beside a
// binder whose members take or give a platform::Json.
#pragma once

#include "platform/json.h"
#include "platform/lua/stack.h"

namespace kova::platform::lua {

template <>
struct Stack<Json> {
  static void Push(lua_State* L, Context& c, const Json& v) { detail::PushValue(L, c, JsonToValue(v)); }
  static Json Get(lua_State* L, Context& c, int i) {
    return ValueToJson(lua_type(L, i) == LUA_TTABLE ? detail::ContentOf(L, c, i) : detail::ToValue(L, c, i));
  }
  static int Match(lua_State*, Context&, int) { return 8; }  // typed parameters win
  static std::string Expected(Context&) { return "a JSON value"; }
};

}  // namespace kova::platform::lua
