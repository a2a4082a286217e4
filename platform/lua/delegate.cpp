/*
 * Holds a Lua function by registry reference so that C++ can call it or drop it from any thread.
 * DelegateFor finds or makes the function's DelegateCore through weak pointers in the context, and
 * MakeCallable wraps it. Calls and releases from other threads are posted to the main thread. Both
 * look at the shared token first, whose context is null once the state has closed.
 */
#include "platform/lua/delegate.h"

#include <fmt/format.h>

#include "platform/lua/edge.h"
#include "platform/lua/lua_binding.h"
#include "platform/lua/lua_exception.h"

namespace kova::platform::lua::detail {

// `index` must be absolute, since it is read again with getinfo already pushed above it. function_
// serves only as an identity; ref_ is what keeps the function alive.
DelegateCore::DelegateCore(Context& c, lua_State* L, int index) : token_(c.token), function_(lua_topointer(L, index)) {
  lua_Debug info{};
  lua_pushvalue(L, index);
  lua_getinfo(L, ">S", &info);
  description_ = fmt::format("function <{}:{}>", info.short_src, info.linedefined);
  // debug.getinfo's "u" gives the parameters (the C API's lua_Debug lacks them); the library
  // function was kept when the state opened, before a script could replace it.
  lua_getfield(L, LUA_REGISTRYINDEX, "kova.getinfo");
  lua_pushvalue(L, index);
  lua_pushliteral(L, "u");
  // On failure the error value takes the result's place, and the last pop removes either one. The
  // defaults then stay: no parameters, varArgs_ true. `function(a, b)` gives 2 and false.
  if (lua_pcall(L, 2, 1, 0) == 0 && lua_istable(L, -1)) {
    lua_getfield(L, -1, "nparams");
    parameters_ = static_cast<int>(lua_tointeger(L, -1));
    lua_getfield(L, -2, "isvararg");
    varArgs_ = lua_toboolean(L, -1) != 0;
    lua_pop(L, 2);
  }
  lua_pop(L, 1);
  lua_pushvalue(L, index);
  ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
}

DelegateCore::~DelegateCore() {
  // Captures copies and not `this`, because a posted release runs after the object is gone.
  auto release = [token = token_, ref = ref_, description = std::move(description_)] {
    if (token->ctx != nullptr) luaL_unref(token->ctx->current, LUA_REGISTRYINDEX, ref);
    if (const auto& remove = LuaBinding::DelegateRemove()) {
      try {
        remove(description);
      } catch (...) {
      }
    }
  };
  try {
    if (MainThreadQueue::IsMainThread()) {
      release();
    } else {
      MainThreadQueue::Post(std::move(release));
    }
  } catch (...) {
  }
}

std::string DelegateCore::IdentityKey() const { return fmt::format("lua:{}:{}", static_cast<const void*>(token_.get()), function_); }

LuaFunction DelegateCore::Function() const {
  Context* c = Open();
  if (c == nullptr) return LuaFunction();
  lua_State* L = c->current;
  StackTop restore(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
  return MakeReference<LuaFunction>(*c, L, -1);
}

bool DelegateCore::PushFunction(lua_State* L, const Context& c) const {
  if (Open() != &c) return false;
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
  return true;
}

void DelegateCore::ReportPosted() const {
  try {
    throw;
  } catch (const LuaException& e) {
    LuaBinding::Error(fmt::format("{} (posted to the main thread): {}\n{}", description_, e.Message(), e.Traceback()));
  } catch (const std::exception& e) {
    LuaBinding::Error(fmt::format("{} (posted to the main thread): {}", description_, e.what()));
  }
}

Value DelegateCore::InvokeValues(std::span<const Value> args) {
  if (!MainThreadQueue::IsMainThread()) {
    // The span's values belong to a caller who doesn't wait, so they are copied; `self` keeps the
    // delegate alive until the posted call has run.
    MainThreadQueue::Post([self = shared_from_this(), copies = std::vector<Value>(args.begin(), args.end())] {
      try {
        self->InvokeValues(copies);
      } catch (...) {
        self->ReportPosted();
      }
    });
    return Value();
  }
  Context* c = Open();
  if (c == nullptr) return Value();
  CallFrame frame(*c);
  // Marked before the function goes on: if pushing the third argument throws, Restore drops the
  // function and the first two.
  frame.Mark();
  lua_rawgeti(frame.L(), LUA_REGISTRYINDEX, ref_);
  try {
    for (const Value& arg : args) PushValue(frame.L(), *c, arg);
  } catch (...) {
    frame.Restore();
    throw;
  }
  frame.Call(static_cast<int>(args.size()), 1);
  return TakeResult<Value>(frame, *c);
}

std::shared_ptr<DelegateCore> DelegateFor(lua_State* L, Context& c, int index) {
  // A live delegate's reference keeps its function from being collected, so no other function can
  // get its address. An expired slot at a reused address fails to lock and is filled anew.
  std::weak_ptr<DelegateCore>& slot = c.delegates[lua_topointer(L, index)];
  if (auto alive = slot.lock()) return alive;
  auto core = std::make_shared<DelegateCore>(c, L, index);
  slot = core;
  // Dropped delegates leave expired slots: sweep when the map has doubled since the last sweep.
  if (c.delegates.size() >= 2 * c.delegatesAfterSweep + 64) c.delegatesAfterSweep = SweepDelegates(c);
  return core;
}

// If a sweep leaves 100 entries, DelegateFor sweeps next at 264; the added 64 spares small maps.
std::size_t SweepDelegates(Context& c) {
  std::erase_if(c.delegates, [](const auto& entry) { return entry.second.expired(); });
  return c.delegates.size();
}

Callable MakeCallable(lua_State* L, Context& c, int index) {
  if (const auto& create = LuaBinding::DelegateCreate()) {
    Callable made = create(MakeReference<LuaFunction>(c, L, index));
    if (made) return made;
  }
  std::shared_ptr<DelegateCore> core = DelegateFor(L, c, index);
  std::vector<ParamInfo> params(static_cast<std::size_t>(core->ParameterCount()),
                                ParamInfo{TypeDesc::Any(), {}, Value()});
  // The lambda's `core` keeps the delegate, and with it the Lua function, alive while a copy of
  // the Callable exists.
  Callable callable([core](std::span<const Value> args) { return core->InvokeValues(args); }, std::move(params),
                    core->Description(), nullptr, "Lua", core->IdentityKey());
  if (core->VarArgs()) callable.WithVarArgs();
  return callable;
}

}  // namespace kova::platform::lua::detail
