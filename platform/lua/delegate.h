// Lua functions where C++ expects a callback: a std::function<R(A...)> or a platform Callable.
// The delegate keeps a registry reference to the function and releases it when the last copy
// is dropped; one function is one delegate (its Callables compare equal). Called off the main
// thread, a delegate that returns nothing is posted to the main thread and one that returns a
// value answers the empty value; once its state is closed it does nothing. On the main thread a
// Lua error inside it becomes a LuaException in the caller; in a posted call it goes to the
// binding's error hook.
#pragma once

#include <lua.hpp>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/core/callable.h"
#include "platform/core/main_thread_queue.h"
#include "platform/lua/context.h"
#include "platform/lua/edge.h"
#include "platform/lua/reference.h"
#include "platform/lua/stack.h"

namespace kova::platform::lua::detail {

class DelegateCore : public std::enable_shared_from_this<DelegateCore> {
 public:
  DelegateCore(Context& c, lua_State* L, int index);
  ~DelegateCore();
  DelegateCore(const DelegateCore&) = delete;
  DelegateCore& operator=(const DelegateCore&) = delete;

  template <class R, class... A>
  R Invoke(const A&... args);
  Value InvokeValues(std::span<const Value> args);

  const std::string& Description() const { return description_; }
  // The function's declared parameters, and whether it takes `...`.
  int ParameterCount() const { return parameters_; }
  bool VarArgs() const { return varArgs_; }
  std::string IdentityKey() const;
  LuaFunction Function() const;
  // Pushes the function onto `L` when its state is `c`'s and still open; false otherwise.
  bool PushFunction(lua_State* L, const Context& c) const;

 private:
  // The state's context on the main thread, or null once it is closed.
  Context* Open() const { return token_->ctx; }
  void ReportPosted() const;

  std::shared_ptr<StateToken> token_;
  int ref_ = LUA_NOREF;
  const void* function_;
  std::string description_;  // "function <Main.lua:12>"
  int parameters_ = 0;
  bool varArgs_ = true;
};

// The delegate of the Lua function at `index`: the same one while it lives.
std::shared_ptr<DelegateCore> DelegateFor(lua_State* L, Context& c, int index);
// Forgets delegates that were dropped; returns how many the map still holds.
std::size_t SweepDelegates(Context& c);

template <class R, class... A>
R DelegateCore::Invoke(const A&... args) {
  if (!MainThreadQueue::IsMainThread()) {
    if constexpr (std::is_void_v<R>) {
      MainThreadQueue::Post([self = shared_from_this(), copies = std::make_tuple(std::decay_t<A>(args)...)] {
        try {
          std::apply([&self](const auto&... a) { self->Invoke<void>(a...); }, copies);
        } catch (...) {
          self->ReportPosted();
        }
      });
      return;
    } else {
      return R{};
    }
  }
  Context* c = Open();
  if (c == nullptr) return R();
  CallFrame frame(*c);
  if constexpr (!std::is_void_v<R> && !kPlainResult<R>) frame.Mark();
  PushCall(frame, *c, ref_, args...);
  if constexpr (std::is_void_v<R>) {
    frame.Call(sizeof...(A), 0);
    frame.Drop(0);
  } else {
    frame.Call(sizeof...(A), 1);
    return TakeResult<R>(frame, *c);
  }
}

Callable MakeCallable(lua_State* L, Context& c, int index);

// The std::function made of a Lua function: named, so that pushing it back gives the script
// its own function again.
template <class R, class... A>
struct DelegateFunction {
  std::shared_ptr<DelegateCore> core;
  R operator()(A... args) const { return core->template Invoke<R>(args...); }
};

// A C++ function handed to a script: a closure whose second upvalue is a userdata owning a
// copy of the std::function (released with the userdata); this entry, one per signature and
// state, calls it with the script's arguments.
template <class R, class... A>
class FunctionEntry final : public Entry {
 public:
  using Function = std::function<R(A...)>;
  explicit FunctionEntry(Context& c) : Entry(c, "function") {}
  int Run(lua_State* L, int top) override { return Call(L, top, std::index_sequence_for<A...>{}); }

  static void Push(lua_State* L, Context& c, const Function& f) {
    static char key;
    lua_pushlightuserdata(L, &key);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      c.entries.push_back(std::make_unique<FunctionEntry>(c));
      lua_pushlightuserdata(L, &key);
      lua_pushlightuserdata(L, c.entries.back().get());
      lua_rawset(L, LUA_REGISTRYINDEX);
      lua_pushlightuserdata(L, c.entries.back().get());
    }
    new (lua_newuserdata(L, sizeof(Function))) Function(f);
    if (luaL_newmetatable(L, typeid(Function).name())) {
      lua_pushcfunction(L, [](lua_State* S) {
        static_cast<Function*>(lua_touserdata(S, 1))->~Function();
        return 0;
      });
      lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
    lua_pushcclosure(L, Dispatch, 2);
  }

 private:
  // Missing trailing arguments take their type's empty value, as in bound calls.
  template <class D>
  D Argument(lua_State* L, int top, int index) {
    return index <= top ? Stack<D>::Get(L, *ctx, index) : D{};
  }
  template <std::size_t... I>
  int Call(lua_State* L, int top, std::index_sequence<I...>) {
    const auto& f = *static_cast<const Function*>(lua_touserdata(L, lua_upvalueindex(2)));
    std::tuple<std::remove_cvref_t<A>...> args{Argument<std::remove_cvref_t<A>>(L, top, static_cast<int>(I) + 1)...};
    if constexpr (std::is_void_v<R>) {
      f(std::get<I>(args)...);
      return 0;
    } else {
      Stack<std::remove_cvref_t<R>>::Push(L, *ctx, f(std::get<I>(args)...));
      return 1;
    }
  }
};

}  // namespace kova::platform::lua::detail

namespace kova::platform::lua {

// A function read from a script and pushed back is the script's own function; any other
// C++ function is pushed as a new Lua function calling it (nil for an empty one).
template <class R, class... A>
struct Stack<std::function<R(A...)>> {
  static void Push(lua_State* L, Context& c, const std::function<R(A...)>& f) {
    if (!f) {
      lua_pushnil(L);
      return;
    }
    if (const auto* delegate = f.template target<detail::DelegateFunction<R, A...>>()) {
      if (delegate->core->PushFunction(L, c)) return;
    }
    detail::FunctionEntry<R, A...>::Push(L, c, f);
  }
  static std::function<R(A...)> Get(lua_State* L, Context& c, int i) {
    const int type = lua_type(L, i);
    if (type <= LUA_TNIL) return {};
    if (type != LUA_TFUNCTION) detail::Mismatch(L, c, i, "function");
    return detail::DelegateFunction<R, A...>{detail::DelegateFor(L, c, i)};
  }
  static int Match(lua_State* L, Context&, int i) {
    const int type = lua_type(L, i);
    return type == LUA_TFUNCTION ? 0 : type <= LUA_TNIL ? 1 : -1;
  }
  static std::string Expected(Context&) { return "function"; }
};

// Parameters: the function's own, each taking any value with nil as default (`...` passes
// further arguments on). The result is the function's first.
template <>
struct Stack<Callable> {
  static Callable Get(lua_State* L, Context& c, int i) {
    const int type = lua_type(L, i);
    if (type <= LUA_TNIL) return {};
    if (type != LUA_TFUNCTION) detail::Mismatch(L, c, i, "function");
    return detail::MakeCallable(L, c, i);
  }
  static int Match(lua_State* L, Context& c, int i) { return Stack<std::function<void()>>::Match(L, c, i); }
  static std::string Expected(Context&) { return "function"; }
};

}  // namespace kova::platform::lua
