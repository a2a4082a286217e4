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
#include <utility>

#include "platform/core/callable.h"
#include "platform/core/main_thread_queue.h"
#include "platform/lua/context.h"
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
  lua_rawgeti(frame.L(), LUA_REGISTRYINDEX, ref_);
  PushArguments(frame, *c, args...);
  if constexpr (std::is_void_v<R>) {
    frame.Call(sizeof...(A), 0);
    frame.Drop(0);
  } else {
    frame.Call(sizeof...(A), 1);
    return TakeResult<R>(frame, *c);
  }
}

Callable MakeCallable(lua_State* L, Context& c, int index);

}  // namespace kova::platform::lua::detail

namespace kova::platform::lua {

template <class R, class... A>
struct Stack<std::function<R(A...)>> {
  static std::function<R(A...)> Get(lua_State* L, Context& c, int i) {
    const int type = lua_type(L, i);
    if (type <= LUA_TNIL) return {};
    if (type != LUA_TFUNCTION) detail::Mismatch(L, c, i, "function");
    return [core = detail::DelegateFor(L, c, i)](A... args) -> R { return core->template Invoke<R>(args...); };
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
