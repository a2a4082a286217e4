/*
 * Gives a new Lua state its value-type metatables, `print` and `IsNull`, and puts debug.getinfo
 * aside in the registry. The C++ functions among them are Entries: PushEntry hands each to the
 * context to own and pushes a closure that runs it. The metatables are filed in the context by
 * kind, where OpenFfiMembers looks up Vector3's, so OpenCoreLibrary must run first.
 */
#include "platform/lua/core_library.h"

#include "platform/core/exception.h"
#include "platform/lua/edge.h"
#include "platform/lua/lua_binding.h"
#include "platform/lua/stack.h"

namespace kova::platform::lua::detail {
namespace {

// The loop runs to select('#', ...) so that nil arguments count: print(1, nil) emits "1\tnil". The
// inner parentheses cut select's results to one value. The library functions arrive as upvalues,
// so a script that later replaces the global tostring doesn't change print.
constexpr std::string_view kPrint = R"(
local emit, tostring, select, concat = ...
return function(...)
  local parts = {}
  for i = 1, select('#', ...) do parts[i] = tostring((select(i, ...))) end
  emit(concat(parts, "\t"))
end
)";

class EmitPrint final : public Entry {
 public:
  explicit EmitPrint(Context& c) : Entry(c, "print") {}
  int Run(lua_State* L, int top) override {
    LuaBinding::Print(Stack<std::string>::Get(L, *ctx, 1));
    return 0;
  }
};

// True for nil, for a dropped object and for a destroyed engine object.
class IsNull final : public Entry {
 public:
  explicit IsNull(Context& c) : Entry(c, "IsNull") {}
  int Run(lua_State* L, int top) override {
    // LUA_TNONE is -1 and LUA_TNIL is 0, so IsNull() without an argument is true as well.
    bool null = lua_type(L, 1) <= LUA_TNIL;
    if (ObjectUserdata* userdata = ToObjectUserdata(L, 1)) null = !userdata->box || userdata->box->Get() == nullptr;
    lua_pushboolean(L, null);
    return 1;
  }
};

template <class V>
class ValueText final : public Entry {
 public:
  explicit ValueText(Context& c) : Entry(c, std::string(ValueTypeTraits<V>::name) + ".__tostring") {}
  int Run(lua_State* L, int top) override {
    const std::string text = Value(Stack<V>::Get(L, *ctx, 1)).ToText();
    lua_pushlstring(L, text.data(), text.size());
    return 1;
  }
};

template <class V>
class ValueEquals final : public Entry {
 public:
  explicit ValueEquals(Context& c) : Entry(c, std::string(ValueTypeTraits<V>::name) + ".__eq") {}
  int Run(lua_State* L, int top) override {
    lua_pushboolean(L, Stack<V>::Get(L, *ctx, 1) == Stack<V>::Get(L, *ctx, 2));
    return 1;
  }
};

template <class V>
void MakeValueTypeMetatable(lua_State* L, Context& c) {
  lua_createtable(L, 0, 4);
  lua_pushlightuserdata(L, &kValueTypeKey);
  lua_pushnumber(L, static_cast<int>(ValueTypeTraits<V>::kind));
  lua_rawset(L, -3);
  PushEntry(L, std::make_unique<ValueText<V>>(c));
  lua_setfield(L, -2, "__tostring");
  PushEntry(L, std::make_unique<ValueEquals<V>>(c));
  lua_setfield(L, -2, "__eq");
  c.valueTypeMeta[static_cast<int>(ValueTypeTraits<V>::kind)] = luaL_ref(L, LUA_REGISTRYINDEX);
}

}  // namespace

void RunSnippet(lua_State* L, std::string_view code, int nargs, int nresults) {
  int status = luaL_loadbuffer(L, code.data(), code.size(), "=binding");
  // With print's 4 arguments, a failed load leaves them under the error, 5 values to pop;
  // lua_pcall consumes them and leaves 1.
  int leftOver = 1 + nargs;  // the error and, when the load failed, the arguments
  if (status == 0) {
    // lua_pcall wants the function below its arguments: with 4 of them the chunk moves from -1 to
    // -5.
    lua_insert(L, -nargs - 1);
    status = lua_pcall(L, nargs, nresults, 0);
    leftOver = 1;
  }
  if (status != 0) {
    // Copied before the pop, after which Lua may collect the string.
    std::string message = ErrorText(L, -1);
    lua_pop(L, leftOver);
    throw InvalidOperationException("A snippet of the Lua binding failed: " + message);
  }
}

void OpenCoreLibrary(lua_State* L, Context& c) {
  MakeValueTypeMetatable<Vector2>(L, c);
  MakeValueTypeMetatable<Vector3>(L, c);
  MakeValueTypeMetatable<Vector4>(L, c);
  MakeValueTypeMetatable<Quaternion>(L, c);
  MakeValueTypeMetatable<Color>(L, c);
  MakeValueTypeMetatable<Rect>(L, c);

  PushEntry(L, std::make_unique<EmitPrint>(c));
  lua_getglobal(L, "tostring");
  lua_getglobal(L, "select");
  lua_getglobal(L, "table");
  lua_getfield(L, -1, "concat");
  lua_remove(L, -2);
  RunSnippet(L, kPrint, 4, 1);
  lua_setglobal(L, "print");

  PushEntry(L, std::make_unique<IsNull>(c));
  lua_setglobal(L, "IsNull");

  // Kept for the delegates (a function's parameter count), out of the scripts' reach.
  lua_getglobal(L, "debug");
  lua_getfield(L, -1, "getinfo");
  lua_setfield(L, LUA_REGISTRYINDEX, "kova.getinfo");
  lua_pop(L, 1);
}

}  // namespace kova::platform::lua::detail
