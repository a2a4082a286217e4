/*
 * Runs Lua coroutines as engine routines on one host component. coroutine.start moves a function
 * and its arguments to a new Lua thread and hands the host a Drive coroutine, which alternates
 * between resuming the script and awaiting the time or frames its yield asked for. Drive's frame
 * keeps the ScriptRoutine alive, while the table shared by start and stop holds weak references.
 * Destroying the ScriptRoutine releases its registry reference and lowers the state's pending
 * count.
 */
#include "platform/lua/routines.h"

#include <fmt/format.h>

#include <unordered_map>

#include "platform/engine/component.h"
#include "platform/lua/core_library.h"
#include "platform/lua/edge.h"
#include "platform/lua/lua_binding.h"
#include "platform/lua/stack.h"

namespace kova::platform {
namespace {

using lua::detail::Context;
using lua::detail::Entry;

// What a routine's yield asks for: the first yielded value is one of these keys.
char kWaitKey;
char kStepKey;

constexpr std::string_view kWaits = R"(
local yield, waitKey, stepKey = ...
local function wait(seconds) return yield(waitKey, seconds) end
local function step(frames) return yield(stepKey, frames or 1) end
return wait, step
)";

// One started routine: its coroutine, kept in the registry while it runs.
class ScriptRoutine {
 public:
  enum class Next { End, Seconds, Frames };
  struct Step {
    Next next = Next::End;
    double amount = 0;
  };

  ScriptRoutine(Context& c, lua_State* thread, int ref, int arguments)
      : token_(c.token), thread_(thread), ref_(ref), arguments_(arguments) {
    ++c.routines;
  }
  ~ScriptRoutine() {
    // Once the token's ctx is null there is no count to lower and no registry to release into.
    if (token_->ctx != nullptr) {
      --token_->ctx->routines;
      luaL_unref(token_->ctx->current, LUA_REGISTRYINDEX, ref_);
    }
  }
  ScriptRoutine(const ScriptRoutine&) = delete;
  ScriptRoutine& operator=(const ScriptRoutine&) = delete;

  Step Resume() {
    Context* c = token_->ctx;
    if (c == nullptr || stopped) return {};
    started = true;
    // The first resume passes the start arguments, already on the thread's stack; the exchange
    // makes later ones pass 0, so wait and step return nothing.
    const int status = lua_resume(thread_, std::exchange(arguments_, 0));
    if (status == LUA_YIELD) {
      // A yield with neither key, even one with no values, waits one frame. Keys are compared by
      // address: step(3) yields &kStepKey and 3, giving {Frames, 3}.
      Step step{Next::Frames, 1};
      if (lua_touserdata(thread_, 1) == &kWaitKey) step = {Next::Seconds, lua_tonumber(thread_, 2)};
      if (lua_touserdata(thread_, 1) == &kStepKey) step = {Next::Frames, lua_tonumber(thread_, 2)};
      lua_settop(thread_, 0);
      return step;
    }
    if (status != 0) Report(*c);
    return {};
  }

  bool started = false;
  bool stopped = false;
  RoutineHandle handle;

 private:
  void Report(Context& c) {
    const std::string message = lua::detail::ErrorText(thread_, -1);
    // lua_resume does not unwind the thread on an error, so its frames can still be traced here.
    luaL_traceback(c.current, thread_, message.c_str(), 0);
    std::size_t length = 0;
    const char* text = lua_tolstring(c.current, -1, &length);
    const std::string report(text, length);
    lua_pop(c.current, 1);
    LuaBinding::Error("Lua routine failed: " + report);
  }

  std::shared_ptr<lua::detail::StateToken> token_;
  lua_State* thread_;
  int ref_;
  int arguments_;
};

// The routine is taken by value so that the coroutine frame holds its own share across
// suspensions; a reference would dangle after StartRoutine::Run returns.
Routine Drive(std::shared_ptr<ScriptRoutine> routine) {
  for (;;) {
    const ScriptRoutine::Step step = routine->Resume();
    switch (step.next) {
      case ScriptRoutine::Next::End:
        co_return;
      case ScriptRoutine::Next::Seconds:
        co_await WaitForSeconds{step.amount};
        break;
      case ScriptRoutine::Next::Frames:
        co_await WaitFrames{static_cast<int>(step.amount)};
        break;
    }
  }
}

// The routines of one state on one host, by coroutine.
struct Routines {
  Ref<Behaviour> host;
  std::unordered_map<const void*, std::weak_ptr<ScriptRoutine>> running;
};

class StartRoutine final : public Entry {
 public:
  StartRoutine(Context& c, std::shared_ptr<Routines> routines) : Entry(c, "coroutine.start"), routines_(std::move(routines)) {}
  int Run(lua_State* L, int top) override {
    if (lua_type(L, 1) != LUA_TFUNCTION) lua::detail::Mismatch(L, *ctx, 1, "function");
    Behaviour* host = routines_->host.Get();
    if (host == nullptr) throw MissingReferenceException("the routines' host has been destroyed");
    const int count = top;
    lua_State* thread = lua_newthread(L);
    // luaL_ref pops what it stores, so a copy is pushed and the thread stays as the return value.
    // The reference keeps a suspended thread from being collected.
    lua_pushvalue(L, -1);
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    for (int i = 1; i <= count; ++i) lua_pushvalue(L, i);
    lua_xmove(L, thread, count);
    // The count includes the function, which lua_resume does not count: start(fn, a, b) has count
    // 3 and passes 2.
    auto routine = std::make_shared<ScriptRoutine>(*ctx, thread, ref, count - 1);
    std::erase_if(routines_->running, [](const auto& entry) { return entry.second.expired(); });
    routines_->running[thread] = routine;
    routine->handle = host->StartRoutine(Drive(routine));
    if (!routine->started) {  // the host cannot run routines now (the engine said why)
      lua_pop(L, 1);
      lua_pushnil(L);
    }
    return 1;
  }

 private:
  std::shared_ptr<Routines> routines_;
};

class StopRoutine final : public Entry {
 public:
  StopRoutine(Context& c, std::shared_ptr<Routines> routines) : Entry(c, "coroutine.stop"), routines_(std::move(routines)) {}
  int Run(lua_State* L, int top) override {
    // nil passes this check and finds no entry, so stopping the nil that a refused start returned
    // does nothing.
    if (lua_type(L, 1) > LUA_TNIL && lua_type(L, 1) != LUA_TTHREAD) lua::detail::Mismatch(L, *ctx, 1, "coroutine");
    auto it = routines_->running.find(lua_topointer(L, 1));
    if (it == routines_->running.end()) return 0;
    if (auto routine = it->second.lock()) {
      // The flag matters during the first step, when handle is not yet assigned: the script runs
      // on to its next yield, and the next Resume answers End without entering Lua.
      routine->stopped = true;
      if (Behaviour* host = routines_->host.Get()) host->StopRoutine(routine->handle);
    }
    routines_->running.erase(it);
    return 0;
  }

 private:
  std::shared_ptr<Routines> routines_;
};

}  // namespace

int PendingLuaRoutines(lua_State* L) { return lua::detail::ContextOf(L).routines; }

void OpenLuaRoutines(lua_State* L, Behaviour& host) {
  Context& c = lua::detail::ContextOf(L);
  auto routines = std::make_shared<Routines>();
  routines->host = Ref<Behaviour>(&host);
  lua_getglobal(L, "coroutine");
  lua::detail::PushEntry(L, std::make_unique<StartRoutine>(c, routines));
  lua_setfield(L, -2, "start");
  lua::detail::PushEntry(L, std::make_unique<StopRoutine>(c, routines));
  lua_setfield(L, -2, "stop");
  lua_getfield(L, -1, "yield");
  lua_pushlightuserdata(L, &kWaitKey);
  lua_pushlightuserdata(L, &kStepKey);
  // The results lie above the coroutine table as wait, then step on top, so step is stored first,
  // from index -3.
  lua::detail::RunSnippet(L, kWaits, 3, 2);
  lua_setfield(L, -3, "step");
  lua_setfield(L, -2, "wait");
  lua_pop(L, 1);
}

}  // namespace kova::platform
