// References to script values owned by C++: a LuaReference keeps one value alive in its state's
// registry until Dispose or destruction (RAII); copies take references of their own. LuaFunction
// calls a script function (a Lua error becomes a LuaException); LuaTable reads and writes a
// script table. Use them on the thread that opened the state (the main thread); a reference
// dropped on another thread is released on the main thread. Once the state is closed a reference tests false and its use raises
// InvalidOperationException. Table reads and writes are raw (no metamethods run).
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/main_thread_queue.h"
#include "platform/core/value.h"
#include "platform/lua/context.h"
#include "platform/lua/edge.h"
#include "platform/lua/stack.h"

namespace kova::platform {

namespace lua::detail {
template <class R>
R MakeReference(Context& c, lua_State* L, int index);
}

class LuaReference {
 public:
  LuaReference() = default;
  LuaReference(const LuaReference& other);
  LuaReference& operator=(const LuaReference& other);
  LuaReference(LuaReference&& other) noexcept;
  LuaReference& operator=(LuaReference&& other) noexcept;
  ~LuaReference() { Dispose(); }

  // Releases the value; a second call does nothing.
  void Dispose() noexcept;
  // Holds a value and its state is still open.
  bool IsValid() const noexcept { return ref_ != LUA_NOREF && token_ && token_->ctx != nullptr; }
  explicit operator bool() const noexcept { return IsValid(); }
  // Pushes the value onto a thread of its state (nil when empty or closed).
  void Push(lua_State* L) const;
  // A reference to the value at `index` of a state the binding opened (nil gives an empty one).
  static LuaReference At(lua_State* L, int index);

 protected:
  LuaReference(lua::detail::Context& c, lua_State* L, int index);
  // The context, for a use of the value on the state's own thread; InvalidOperationException
  // when empty, closed or on another thread.
  lua::detail::Context& Open() const {
    lua::detail::Context* c = token_ ? token_->ctx : nullptr;
    if (ref_ == LUA_NOREF || c == nullptr || c->thread != lua::detail::ThisThread()) Unusable();
    return *c;
  }
  [[noreturn]] void Unusable() const;

  std::shared_ptr<lua::detail::StateToken> token_;
  int ref_ = LUA_NOREF;

  template <class R>
  friend R lua::detail::MakeReference(lua::detail::Context& c, lua_State* L, int index);
};

class LuaFunction : public LuaReference {
 public:
  LuaFunction() = default;
  // InvalidCastException when the value at `index` is not a function.
  static LuaFunction At(lua_State* L, int index);

  // Calls with the arguments (any type Stack<T> pushes), discarding the results.
  template <class... A>
  void Call(const A&... args) const;
  // Calls and converts the first result (none reads as nil) to R; InvalidCastException when it
  // cannot be one.
  template <class R, class... A>
  R Invoke(const A&... args) const;
  // Calls with Values and returns every result as a Value.
  std::vector<Value> CallValues(std::span<const Value> args) const;
  std::vector<Value> CallValues(std::initializer_list<Value> args) const {
    return CallValues(std::span<const Value>(args.begin(), args.size()));
  }

 private:
  LuaFunction(lua::detail::Context& c, lua_State* L, int index) : LuaReference(c, L, index) {}
  template <class R>
  friend R lua::detail::MakeReference(lua::detail::Context& c, lua_State* L, int index);
};

class LuaTable : public LuaReference {
 public:
  // How a number becomes a 32-bit integer: truncated toward zero, or rounded half to even.
  enum class Rounding { Truncate, HalfToEven };
  // What a missing boolean reads as: false, or a KeyNotFoundException.
  enum class MissingBool { False, Error };

  LuaTable() = default;
  // InvalidCastException when the value at `index` is not a table.
  static LuaTable At(lua_State* L, int index);

  // The field as a Value (tables and functions as references; nil when missing).
  Value Get(const Value& key) const;
  // A text ("" when missing); InvalidCastException for another type.
  std::string GetString(const Value& key) const;
  // A number (0 when missing); InvalidCastException for another type.
  double GetNumber(const Value& key) const;
  // A number as a 32-bit integer (0 when missing); InvalidCastException for another type, NaN
  // or a number outside the 32-bit range.
  std::int32_t GetInt32(const Value& key, Rounding rounding = Rounding::Truncate) const;
  bool GetBool(const Value& key, MissingBool missing = MissingBool::False) const;
  std::optional<LuaTable> GetTable(const Value& key) const;
  std::optional<LuaFunction> GetFunction(const Value& key) const;
  // The field's platform text form (booleans "True"/"False", numbers in decimal, "" when missing).
  std::string GetText(const Value& key) const;
  // An array field (1..n) as a list, element tables by content; empty when missing.
  Value::List GetList(const Value& key) const;
  Value::List ToList() const;
  // Every entry, in the table's own order.
  Value::Map Pairs() const;
  std::size_t Length() const;

  template <class T>
  void Set(const Value& key, const T& value) const;

 private:
  LuaTable(lua::detail::Context& c, lua_State* L, int index) : LuaReference(c, L, index) {}
  template <class R>
  friend R lua::detail::MakeReference(lua::detail::Context& c, lua_State* L, int index);
  // Pushes the field's value; returns the table's stack top before the push, for the caller
  // to restore.
  int PushField(lua_State* L, lua::detail::Context& c, const Value& key) const;
};

// The platform's text form of the Lua value at `index` (booleans "True"/"False").
std::string LuaTextOf(lua_State* L, int index);

namespace lua::detail {

template <class R>
R MakeReference(Context& c, lua_State* L, int index) {
  return R(c, L, index);
}

// Argument types whose push raises no C++ exception: a call with only these takes the frame's
// cheap path (no Mark).
template <class T>
inline constexpr bool kPushCannotThrow =
    std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, std::string_view> || std::is_same_v<T, const char*> || std::is_same_v<T, char*> ||
    std::is_base_of_v<LuaReference, T>;

// Pushes the function in registry slot `ref` and the arguments of a call; a failure leaves the
// frame restored.
template <class... A>
void PushCall(CallFrame& frame, Context& c, int ref, const A&... args) {
  lua_State* L = frame.L();
  if constexpr ((kPushCannotThrow<std::decay_t<A>> && ...)) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    (Stack<std::decay_t<A>>::Push(L, c, args), ...);
  } else {
    frame.Mark();
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    try {
      (Stack<std::decay_t<A>>::Push(L, c, args), ...);
    } catch (...) {
      frame.Restore();
      throw;
    }
  }
}

// Result types whose Get leaves nothing behind on a failure: a call for one of these needs no
// Mark.
template <class T>
inline constexpr bool kPlainResult = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>;

// The first result of a call, as R; the frame is dropped either way (after Mark unless R is
// a plain result).
template <class R>
R TakeResult(CallFrame& frame, Context& c) {
  lua_State* L = frame.L();
  if (Stack<R>::Match(L, c, -1) < 0) {
    const std::string expected = Stack<R>::Expected(c);
    const std::string got = TypeNameAt(L, c, -1);
    frame.Drop(1);
    throw InvalidCastException("The Lua function returned a " + got + " where a " + expected + " was expected");
  }
  try {
    R result = Stack<R>::Get(L, c, -1);
    frame.Drop(1);
    return result;
  } catch (...) {
    if constexpr (kPlainResult<R>) {
      frame.Drop(1);
    } else {
      frame.Restore();
    }
    throw;
  }
}

template <class R>
  requires std::is_base_of_v<LuaReference, R>
struct ReferenceStack {
  static void Push(lua_State* L, Context&, const R& v) { v.Push(L); }
  static int Match(lua_State* L, Context&, int i) {
    const int type = lua_type(L, i);
    if (type <= LUA_TNIL) return 1;
    if constexpr (std::is_same_v<R, LuaFunction>) return type == LUA_TFUNCTION ? 0 : -1;
    if constexpr (std::is_same_v<R, LuaTable>) return type == LUA_TTABLE ? 0 : -1;
    return 0;
  }
  static R Get(lua_State* L, Context& c, int i) {
    if (lua_type(L, i) <= LUA_TNIL) return R();
    if (Match(L, c, i) < 0) Mismatch(L, c, i, Expected(c));
    return MakeReference<R>(c, L, i);
  }
  static std::string Expected(Context&) {
    if constexpr (std::is_same_v<R, LuaFunction>) return "function";
    if constexpr (std::is_same_v<R, LuaTable>) return "table";
    return "any value";
  }
};

}  // namespace lua::detail

namespace lua {
template <>
struct Stack<LuaReference> : detail::ReferenceStack<LuaReference> {};
template <>
struct Stack<LuaFunction> : detail::ReferenceStack<LuaFunction> {};
template <>
struct Stack<LuaTable> : detail::ReferenceStack<LuaTable> {};
}  // namespace lua

// ---- templates ----

template <class... A>
[[gnu::always_inline]] inline void LuaFunction::Call(const A&... args) const {
  lua::detail::Context& c = Open();
  lua::detail::CallFrame frame(c);
  lua::detail::PushCall(frame, c, ref_, args...);
  frame.Call(sizeof...(A), 0);
  frame.Drop(0);
}

template <class R, class... A>
R LuaFunction::Invoke(const A&... args) const {
  lua::detail::Context& c = Open();
  lua::detail::CallFrame frame(c);
  if constexpr (!lua::detail::kPlainResult<R>) frame.Mark();
  lua::detail::PushCall(frame, c, ref_, args...);
  frame.Call(sizeof...(A), 1);
  return lua::detail::TakeResult<R>(frame, c);
}

template <class T>
void LuaTable::Set(const Value& key, const T& value) const {
  lua::detail::Context& c = Open();
  lua_State* L = c.current;
  lua::detail::StackTop restore(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
  lua::detail::PushValue(L, c, key);
  lua::Stack<std::decay_t<T>>::Push(L, c, value);
  lua_rawset(L, -3);
}

}  // namespace kova::platform
