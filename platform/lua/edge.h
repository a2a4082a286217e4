// The one edge where calls cross between Lua and C++. Every C function the binding gives Lua is
// Dispatch: it runs an Entry, turns a C++ exception into a Lua error with its message (raised
// only after the C++ frames that held objects are gone) and checks the stack balance. A call
// nested more than 200 deep in other bound calls (C++ -> Lua -> C++ ...) raises a Lua error.
// CallFrame is the way back: a Lua error inside a call from C++ becomes a LuaException.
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

// Bound calls running at once on one state, the way back into C++ from scripts that C++ called
// included (a handler that fires its own event, a routine starting a routine in its first part).
// Past it the call is refused with a Lua error, long before the C stack runs out; LuaJIT
// bounds its own nested C calls at the same number.
inline constexpr int kMaxNestedCalls = 200;

// Makes `L` the context's current thread for the length of a bound call and counts the call
// in its depth; restores both on every way out, a Lua error passing through included.
class CurrentThread {
 public:
  CurrentThread(Context& c, lua_State* L) : c_(c), outer_(c.current) {
    c.current = L;
    ++c.depth;
  }
  ~CurrentThread() {
    c_.current = outer_;
    --c_.depth;
  }
  CurrentThread(const CurrentThread&) = delete;
  CurrentThread& operator=(const CurrentThread&) = delete;

 private:
  Context& c_;
  lua_State* outer_;
};

// Inside a catch block of a bound call: leaves the Lua error message of the exception being
// handled on the stack (prefixed by the entry's name), for lua_error once the C++ frames that
// held objects are gone.
[[gnu::cold, gnu::noinline]] void PushCurrentError(lua_State* L, const Entry& entry);

// The lua_CFunction of every bound entry (its upvalue 1 is the Entry).
int Dispatch(lua_State* L);
// The same for entries of one final type E, run without a virtual call (methods and static
// functions: E = MethodEntry).
template <class E>
int DispatchAs(lua_State* L);
// The same, for an entry found by other means.
template <class E>
int DispatchTo(lua_State* L, E& entry);

// A protected call from C++ into Lua, on the context's current thread. The binding's message
// handler sits below the function: at the top level of the main thread it stands at stack
// index 1 (put there once, kept between calls), elsewhere it is pushed for the one call. Push
// the function and its arguments, then Call; a Lua error becomes a LuaException with the
// error's message and the traceback where it was raised, and leaves the stack as the frame
// found it. A frame whose pushes may fail calls Mark before the function goes on, so that
// Restore can go back there; a frame with a standing handler and no Mark asks the stack
// nothing but whether the handler stands (the cheap path of a cached function call).
class CallFrame {
 public:
  explicit CallFrame(Context& c) : c_(c), L_(c.current) {
    if (lua_topointer(L_, 1) != c.messageHandlerPointer) [[unlikely]] {
      const Placed placed = PushHandler(c, L_);
      base_ = placed.base;
      handler_ = placed.handler;
      pushed_ = placed.pushed;
    }
  }
  CallFrame(const CallFrame&) = delete;
  CallFrame& operator=(const CallFrame&) = delete;

  lua_State* L() const { return L_; }
  // Notes the stack top before the function is pushed; Base and Restore need it.
  void Mark() {
    if (base_ < 0) base_ = lua_gettop(L_);
  }
  // The stack index below the function: results start above it (after Mark).
  int Base() const { return base_ + pushed_; }
  // A failure pops the error value (and a handler pushed for this call) before it raises.
  void Call(int nargs, int nresults) {
    if (const int status = lua_pcall(L_, nargs, nresults, handler_)) [[unlikely]] Raise(status);
  }
  // Raises the LuaException of a failed call or load whose error value is on top, popping
  // the value and a handler pushed for this call.
  [[noreturn]] void Raise(int status) { Raise(c_, L_, status, pushed_); }
  // Back to the stack as the frame found it, after Mark (a standing handler stays).
  void Restore() { lua_settop(L_, base_); }
  // The same after a call that left `results` values (needs no Mark).
  void Drop(int results) {
    if (results + pushed_ > 0) lua_pop(L_, results + pushed_);
  }

 private:
  // Static, so that the frame stays in registers on the cheap path.
  struct Placed {
    int base;
    int handler;
    int pushed;
  };
  static Placed PushHandler(Context& c, lua_State* L);
  [[noreturn]] static void Raise(Context& c, lua_State* L, int status, int pushed);

  Context& c_;
  lua_State* L_;
  int base_ = -1;  // the stack top the frame found, once known
  int handler_ = 1;
  int pushed_ = 0;  // 1 when the handler was pushed for this call only
};

// Restores the stack top on every way out of a C++ block that uses the stack.
class StackTop {
 public:
  explicit StackTop(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
  ~StackTop() { lua_settop(L_, top_); }
  StackTop(const StackTop&) = delete;
  StackTop& operator=(const StackTop&) = delete;

 private:
  lua_State* L_;
  int top_;
};

// The message handler's entry: the error's text, keeping the traceback in the context.
void PushMessageHandler(lua_State* L, Context& c);

// The text of an error value: strings and numbers as they are, other values by their type.
std::string ErrorText(lua_State* L, int index);

}  // namespace kova::platform::lua::detail
