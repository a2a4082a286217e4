/*
 * Holds Lua values for C++ in registry slots and reads tables or calls functions through them.
 * Each non-empty reference owns one slot and shares a token whose context pointer is null once the
 * state is closed, which is how both use and release find out. Table reads open the reference,
 * guard the stack top, push the field raw and convert it; function calls do their stack work in a
 * call frame. Tables, functions and other values that are not plain data travel inside a Value as
 * a box, which is unwrapped again when pushed.
 */
#include "platform/lua/reference.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <mutex>

#include "platform/lua/edge.h"
#include "platform/lua/lua_exception.h"

namespace kova::platform {

using lua::detail::Context;
using lua::detail::StackTop;

namespace {

// A Value's box over a script value that is not plain data: the value itself goes back when
// the Value is pushed, so a table or function keeps its identity across C++.
class ScriptValueBox final : public ObjectBox {
 public:
  // The type of `reference` selects the variant alternative, which Class() later reports.
  // `typeName` is kept as a bare pointer, so it must outlive the box; the callers pass literals or
  // the result of lua_typename.
  template <class R>
  ScriptValueBox(R reference, const void* identity, const char* typeName)
      : reference_(std::move(reference)), identity_(identity), typeName_(typeName) {}

  // Converts to the LuaReference base before the pointer becomes void*, because Reference() casts
  // it back to exactly that type whichever alternative is held.
  void* Get() const noexcept override {
    return std::visit([](const auto& r) -> void* { return const_cast<LuaReference*>(static_cast<const LuaReference*>(&r)); },
                      reference_);
  }
  const ClassInfo& Class() const noexcept override {
    return std::visit([](const auto& r) -> const ClassInfo& { return lua::detail::ClassOfCached<std::decay_t<decltype(r)>>(); },
                      reference_);
  }
  // The address of the Lua value, not of the box: two boxes over one table have different registry
  // slots but the same identity.
  const void* Identity() const noexcept override { return identity_; }
  std::string ToString() const override { return fmt::format("{}: {}", typeName_, identity_); }
  const LuaReference& Reference() const { return *static_cast<const LuaReference*>(Get()); }

 private:
  std::variant<LuaReference, LuaTable, LuaFunction> reference_;
  const void* identity_;
  const char* typeName_;
};

// Rounds first and checks the range afterwards. 2147483647.5 truncates to 2147483647 and fits, but
// half-to-even gives 2147483648 and throws; 2.5 becomes 2 either way, while 3.5 becomes 3 or 4.
// NaN needs its own test, since its comparisons with the limits are false.
std::int32_t ToInt32(double d, LuaTable::Rounding rounding, const Value& key) {
  const double whole = rounding == LuaTable::Rounding::Truncate ? std::trunc(d) : std::nearbyint(d);
  if (std::isnan(d) || whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max()) {
    throw InvalidCastException(fmt::format("Lua table field '{}' holds {}, which is no 32-bit integer", key.ToText(), d));
  }
  return static_cast<std::int32_t>(whole);
}

// Expects the offending value on top of the stack. The caller's StackTop cleans up as the
// exception passes.
[[noreturn]] void WrongField(lua_State* L, Context& c, const Value& key, const char* expected) {
  throw InvalidCastException(fmt::format("Lua table field '{}' is a {}, not a {}", key.ToText(),
                                         lua::detail::TypeNameAt(L, c, -1), expected));
}

}  // namespace

// ---- LuaReference ----

LuaReference::LuaReference(Context& c, lua_State* L, int index) : token_(c.token) {
  // luaL_ref pops what it stores, so a copy is pushed to leave the caller's stack unchanged.
  lua_pushvalue(L, index);
  ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
  // nil takes no slot and comes back as LUA_REFNIL; folding it into LUA_NOREF leaves one empty
  // mark to test for.
  if (ref_ == LUA_REFNIL) ref_ = LUA_NOREF;
}

// Copying a valid reference goes through Open(), so it throws on a thread other than the state's.
// A copy of an empty or closed one is simply empty.
LuaReference::LuaReference(const LuaReference& other) : token_(other.token_) {
  if (other.IsValid()) {
    lua_State* L = other.Open().current;
    lua_rawgeti(L, LUA_REGISTRYINDEX, other.ref_);
    ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
  }
}

LuaReference& LuaReference::operator=(const LuaReference& other) {
  // The copy is complete before the old value is released, so if copying throws, this reference
  // keeps what it had.
  if (this != &other) *this = LuaReference(other);
  return *this;
}

// Hands over the slot without touching Lua; the source is left with LUA_NOREF, so its destructor
// releases nothing.
LuaReference::LuaReference(LuaReference&& other) noexcept
    : token_(std::move(other.token_)), ref_(std::exchange(other.ref_, LUA_NOREF)) {}

LuaReference& LuaReference::operator=(LuaReference&& other) noexcept {
  if (this != &other) {
    // Releases the old slot first, as overwriting `ref_` would lose it. The self test above keeps
    // this from disposing the very value being moved.
    Dispose();
    token_ = std::move(other.token_);
    ref_ = std::exchange(other.ref_, LUA_NOREF);
  }
  return *this;
}

void LuaReference::Dispose() noexcept {
  // Both members are emptied before anything else, which makes a second call return early.
  const int ref = std::exchange(ref_, LUA_NOREF);
  std::shared_ptr<lua::detail::StateToken> token = std::move(token_);
  if (ref == LUA_NOREF || !token) return;
  auto release = [token, ref] {
    // Tested when the release runs, not when it is posted: the state may close in between. The
    // captured token keeps this test possible after the reference itself is gone.
    if (token->ctx != nullptr) luaL_unref(token->ctx->current, LUA_REGISTRYINDEX, ref);
  };
  try {
    if (MainThreadQueue::IsMainThread()) {
      release();
    } else {
      MainThreadQueue::Post(release);
    }
  } catch (...) {
    // Out of memory while posting: the registry slot stays taken until the state closes.
  }
}

void LuaReference::Push(lua_State* L) const {
  if (IsValid()) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
  } else {
    lua_pushnil(L);
  }
}

LuaReference LuaReference::At(lua_State* L, int index) {
  // LUA_TNONE is below LUA_TNIL, so an index past the top also gives an empty reference.
  if (lua_type(L, index) <= LUA_TNIL) return LuaReference();
  return LuaReference(lua::detail::ContextOf(L), L, index);
}

// Tests the causes in the same order as Open(), so what remains at the last line is a use on the
// wrong thread.
void LuaReference::Unusable() const {
  if (ref_ == LUA_NOREF || !token_) throw InvalidOperationException("The Lua reference is empty");
  if (token_->ctx == nullptr) throw InvalidOperationException("The Lua state of this reference is closed");
  throw InvalidOperationException("Lua references are used on the thread that opened their state");
}

// ---- LuaFunction ----

LuaFunction LuaFunction::At(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TFUNCTION) throw InvalidCastException("The Lua value is not a function");
  return LuaFunction(lua::detail::ContextOf(L), L, index);
}

std::vector<Value> LuaFunction::CallValues(std::span<const Value> args) const {
  Context& c = Open();
  lua::detail::CallFrame frame(c);
  lua_State* L = frame.L();
  // Marked before the function is pushed, so that Restore can drop it and the arguments already
  // pushed if a conversion throws.
  frame.Mark();
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
  try {
    for (const Value& arg : args) lua::detail::PushValue(L, c, arg);
  } catch (...) {
    frame.Restore();
    throw;
  }
  frame.Call(static_cast<int>(args.size()), LUA_MULTRET);
  std::vector<Value> results;
  try {
    // With LUA_MULTRET the results are whatever lies above the base: with a base of 5 and three
    // results, indexes 6 to 8. They are converted before Restore takes them off the stack.
    for (int i = frame.Base() + 1; i <= lua_gettop(L); ++i) results.push_back(lua::detail::ToValue(L, c, i));
  } catch (...) {
    frame.Restore();
    throw;
  }
  frame.Restore();
  return results;
}

// ---- LuaTable ----

LuaTable LuaTable::At(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TTABLE) throw InvalidCastException("The Lua value is not a table");
  return LuaTable(lua::detail::ContextOf(L), L, index);
}

// Leaves two values on the stack, the table and above it the field, as lua_rawget replaces the key
// with its value. Callers guard the top with a StackTop made before this call.
int LuaTable::PushField(lua_State* L, Context& c, const Value& key) const {
  const int top = lua_gettop(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
  lua::detail::PushValue(L, c, key);
  lua_rawget(L, -2);
  return top;
}

Value LuaTable::Get(const Value& key) const {
  Context& c = Open();
  lua_State* L = c.current;
  StackTop restore(L);
  PushField(L, c, key);
  return lua::detail::ToValue(L, c, -1);
}

std::string LuaTable::GetString(const Value& key) const {
  Context& c = Open();
  lua_State* L = c.current;
  StackTop restore(L);
  PushField(L, c, key);
  if (lua_isnil(L, -1)) return {};
  // Tests the exact type because lua_tolstring would also accept a number.
  if (lua_type(L, -1) != LUA_TSTRING) WrongField(L, c, key, "string");
  std::size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  // Copied by length, which keeps embedded zero bytes, and before the stack is restored, since
  // `text` belongs to the Lua string.
  return std::string(text, length);
}

double LuaTable::GetNumber(const Value& key) const {
  Context& c = Open();
  lua_State* L = c.current;
  StackTop restore(L);
  PushField(L, c, key);
  if (lua_isnil(L, -1)) return 0;
  // A numeric string such as "12" is refused here, though lua_tonumber would convert it.
  if (lua_type(L, -1) != LUA_TNUMBER) WrongField(L, c, key, "number");
  return lua_tonumber(L, -1);
}

std::int32_t LuaTable::GetInt32(const Value& key, Rounding rounding) const {
  return ToInt32(GetNumber(key), rounding, key);
}

bool LuaTable::GetBool(const Value& key, MissingBool missing) const {
  Context& c = Open();
  lua_State* L = c.current;
  StackTop restore(L);
  PushField(L, c, key);
  // Only nil counts as missing; a stored false passes on to the type check and is returned as
  // false.
  if (lua_isnil(L, -1)) {
    if (missing == MissingBool::Error) {
      throw KeyNotFoundException(fmt::format("Lua table field '{}' is missing", key.ToText()));
    }
    return false;
  }
  if (lua_type(L, -1) != LUA_TBOOLEAN) WrongField(L, c, key, "boolean");
  return lua_toboolean(L, -1) != 0;
}

std::optional<LuaTable> LuaTable::GetTable(const Value& key) const {
  Context& c = Open();
  lua_State* L = c.current;
  StackTop restore(L);
  PushField(L, c, key);
  // A missing field and one of another type both give nullopt; unlike the string and number
  // getters, nothing is thrown for a wrong type.
  if (lua_type(L, -1) != LUA_TTABLE) return std::nullopt;
  return LuaTable(c, L, -1);
}

std::optional<LuaFunction> LuaTable::GetFunction(const Value& key) const {
  Context& c = Open();
  lua_State* L = c.current;
  StackTop restore(L);
  PushField(L, c, key);
  if (lua_type(L, -1) != LUA_TFUNCTION) return std::nullopt;
  // Goes through MakeReference, a friend of LuaFunction, because that constructor is private to
  // this class.
  return lua::detail::MakeReference<LuaFunction>(c, L, -1);
}

std::string LuaTable::GetText(const Value& key) const {
  Context& c = Open();
  lua_State* L = c.current;
  StackTop restore(L);
  PushField(L, c, key);
  return LuaTextOf(L, -1);
}

Value::List LuaTable::GetList(const Value& key) const {
  Context& c = Open();
  lua_State* L = c.current;
  StackTop restore(L);
  PushField(L, c, key);
  return lua::Stack<Value::List>::Get(L, c, -1);
}

Value::List LuaTable::ToList() const {
  Context& c = Open();
  lua_State* L = c.current;
  StackTop restore(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
  return lua::Stack<Value::List>::Get(L, c, -1);
}

Value::Map LuaTable::Pairs() const {
  Context& c = Open();
  lua_State* L = c.current;
  StackTop restore(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
  Value::Map map;
  lua_pushnil(L);
  // lua_next takes the previous key and pushes the next key and value. Popping only the value
  // leaves the key for the next round; at the end lua_next has removed the key itself.
  while (lua_next(L, -2) != 0) {
    map.emplace_back(lua::detail::ToValue(L, c, -2), lua::detail::ToValue(L, c, -1));
    lua_pop(L, 1);
  }
  return map;
}

std::size_t LuaTable::Length() const {
  Context& c = Open();
  lua_State* L = c.current;
  StackTop restore(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
  // Follows Lua's raw length: {10, 20, 30} gives 3 and a table with only named fields gives 0.
  // With holes in the array part it may be any border.
  return lua_objlen(L, -1);
}

std::string LuaTextOf(lua_State* L, int index) {
  Context& c = lua::detail::ContextOf(L);
  return lua::detail::ToValue(L, c, index).ToText();
}

namespace lua::detail {

// Leaves the value at `index` in place, as MakeReference stores a copy. The switch picks the most
// specific reference type, so a table's box reports the LuaTable class.
Value ReferenceValue(lua_State* L, Context& c, int index) {
  const void* identity = lua_topointer(L, index);
  switch (lua_type(L, index)) {
    case LUA_TTABLE:
      return Value(std::make_shared<ScriptValueBox>(MakeReference<LuaTable>(c, L, index), identity, "table"));
    case LUA_TFUNCTION:
      return Value(std::make_shared<ScriptValueBox>(MakeReference<LuaFunction>(c, L, index), identity, "function"));
    default:
      return Value(std::make_shared<ScriptValueBox>(MakeReference<LuaReference>(c, L, index), identity,
                                                    lua_typename(L, lua_type(L, index))));
  }
}

// False means nothing was pushed and the box is of another kind. True means exactly one value was
// pushed, which is nil if the state has closed.
bool PushReferenceValue(lua_State* L, const ObjectBox& box) {
  const auto* script = dynamic_cast<const ScriptValueBox*>(&box);
  if (script == nullptr) return false;
  script->Reference().Push(L);
  return true;
}

}  // namespace lua::detail
}  // namespace kova::platform
