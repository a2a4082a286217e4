// The binding against a hand-written binding over the raw Lua C API, in one binary: a member
// call from Lua, a static call with three arguments (also against a raw function that reads
// its data from an upvalue and checks the count, as any binding's shared function must), a
// property read, a call of a cached script function from C++, and pushing the same object.
// Per operation; LuaJIT's compiler on, as the client runs.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/main_thread_queue.h"
#include "platform/engine.h"
#include "platform/lua.h"

namespace {

using namespace kova::platform;

constexpr int kCallsPerLoop = 1000;

struct Counter {
  int total = 0;
  int Add(int x) { return total += x; }
  int Total() const { return total; }
  static int Sum3(int a, int b, int c) { return a + b + c; }
};
// The same class bound without properties: its methods come straight from a table.
struct PlainCounter : Counter {};

// ---- the hand-written binding ----

int RawAdd(lua_State* L) {
  auto* self = *static_cast<Counter**>(luaL_checkudata(L, 1, "RawCounter"));
  const int x = static_cast<int>(luaL_checkinteger(L, 2));
  lua_pushinteger(L, self->Add(x));
  return 1;
}
int RawSum3(lua_State* L) {
  lua_pushinteger(L, Counter::Sum3(static_cast<int>(luaL_checkinteger(L, 1)), static_cast<int>(luaL_checkinteger(L, 2)),
                                   static_cast<int>(luaL_checkinteger(L, 3))));
  return 1;
}
// The least a binding with one C function per signature does more: the function's own data
// from its upvalue, and the argument count.
int RawSum3Entry(lua_State* L) {
  auto* sum = *static_cast<int (**)(int, int, int)>(lua_touserdata(L, lua_upvalueindex(1)));
  if (lua_gettop(L) != 3) return luaL_error(L, "three arguments expected");
  lua_pushinteger(L, sum(static_cast<int>(luaL_checkinteger(L, 1)), static_cast<int>(luaL_checkinteger(L, 2)),
                         static_cast<int>(luaL_checkinteger(L, 3))));
  return 1;
}
// A property needs an __index function: the methods table first, then the property.
int RawIndex(lua_State* L) {
  auto* self = *static_cast<Counter**>(luaL_checkudata(L, 1, "RawCounter"));
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  if (!lua_isnil(L, -1)) return 1;
  std::size_t length = 0;
  const char* key = lua_tolstring(L, 2, &length);
  if (key != nullptr && std::string_view(key, length) == "Total") {
    lua_pushinteger(L, self->Total());
    return 1;
  }
  return luaL_error(L, "no member %s", key);
}

void BindRaw(lua_State* L, Counter* counter, bool withProperty) {
  luaL_newmetatable(L, "RawCounter");
  lua_newtable(L);
  lua_pushcfunction(L, RawAdd);
  lua_setfield(L, -2, "Add");
  if (withProperty) lua_pushcclosure(L, RawIndex, 1);
  lua_setfield(L, -2, "__index");
  lua_pop(L, 1);
  *static_cast<Counter**>(lua_newuserdata(L, sizeof(Counter*))) = counter;
  luaL_getmetatable(L, "RawCounter");
  lua_setmetatable(L, -2);
  lua_setglobal(L, "raw");
  lua_newtable(L);
  lua_pushcfunction(L, RawSum3);
  lua_setfield(L, -2, "Sum3");
  *static_cast<int (**)(int, int, int)>(lua_newuserdata(L, sizeof(&Counter::Sum3))) = &Counter::Sum3;
  lua_pushcclosure(L, RawSum3Entry, 1);
  lua_setfield(L, -2, "Sum3Entry");
  lua_setglobal(L, "RawCounter");
}

// ---- the binding ----

struct Fixture {
  Fixture() {
    MainThreadQueue::MarkMainThread();
    lua_State* L = state.L();
    lua::Class<Counter>(L, "Counter").Method("Add", &Counter::Add).Property("Total", &Counter::Total).Static("Sum3", &Counter::Sum3);
    lua::Class<PlainCounter>(L, "PlainCounter").Method("Add", &PlainCounter::Add);
    lua::Push(L, counter);
    lua_setglobal(L, "bound");
    lua::Push(L, plain);
    lua_setglobal(L, "plain");
  }
  // A Lua function running `statement` n times, with `o` the object.
  LuaFunction Loop(const std::string& object, const std::string& statement) {
    state.DoString("local o = " + object + "; __loop = function(n) local x for i = 1, n do " + statement + " end return x end");
    return *state.FindFunction("__loop");
  }

  LuaState state;
  std::shared_ptr<Counter> counter = std::make_shared<Counter>();
  std::shared_ptr<PlainCounter> plain = std::make_shared<PlainCounter>();
  Counter rawCounter;
};

void RunLoop(benchmark::State& bench, const char* object, const char* statement, bool rawProperty = false) {
  Fixture f;
  BindRaw(f.state.L(), &f.rawCounter, rawProperty);
  LuaFunction loop = f.Loop(object, statement);
  for (auto _ : bench) loop.Call(kCallsPerLoop);
  bench.SetItemsProcessed(bench.iterations() * kCallsPerLoop);
}

void BM_MemberCall_Raw(benchmark::State& s) { RunLoop(s, "raw", "x = o:Add(1)"); }
void BM_MemberCall_Bound(benchmark::State& s) { RunLoop(s, "plain", "x = o:Add(1)"); }
void BM_MemberCall_RawWithProperty(benchmark::State& s) { RunLoop(s, "raw", "x = o:Add(1)", true); }
void BM_MemberCall_BoundWithProperty(benchmark::State& s) { RunLoop(s, "bound", "x = o:Add(1)"); }
void BM_StaticCall3_Raw(benchmark::State& s) { RunLoop(s, "RawCounter", "x = o.Sum3(1, 2, 3)"); }
void BM_StaticCall3_RawWithEntry(benchmark::State& s) { RunLoop(s, "RawCounter", "x = o.Sum3Entry(1, 2, 3)"); }
void BM_StaticCall3_Bound(benchmark::State& s) { RunLoop(s, "Counter", "x = o.Sum3(1, 2, 3)"); }
void BM_PropertyRead_Raw(benchmark::State& s) { RunLoop(s, "raw", "x = o.Total", true); }
void BM_PropertyRead_Bound(benchmark::State& s) { RunLoop(s, "bound", "x = o.Total"); }
BENCHMARK(BM_MemberCall_Raw);
BENCHMARK(BM_MemberCall_Bound);
BENCHMARK(BM_MemberCall_RawWithProperty);
BENCHMARK(BM_MemberCall_BoundWithProperty);
BENCHMARK(BM_StaticCall3_Raw);
BENCHMARK(BM_StaticCall3_RawWithEntry);
BENCHMARK(BM_StaticCall3_Bound);
BENCHMARK(BM_PropertyRead_Raw);
BENCHMARK(BM_PropertyRead_Bound);

// ---- calls from C++ into a cached script function ----

void BM_ScriptCall_RawPcall(benchmark::State& bench) {
  Fixture f;
  lua_State* L = f.state.L();
  f.state.DoString("function handler(x) return x end");
  lua_getglobal(L, "handler");
  const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  for (auto _ : bench) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_pushnumber(L, 1);
    if (lua_pcall(L, 1, 0, 0) != 0) lua_pop(L, 1);
  }
  luaL_unref(L, LUA_REGISTRYINDEX, ref);
}
void BM_ScriptCall_Reference(benchmark::State& bench) {
  Fixture f;
  f.state.DoString("function handler(x) return x end");
  LuaFunction handler = *f.state.GetFunction("handler");
  for (auto _ : bench) handler.Call(1);
}
BENCHMARK(BM_ScriptCall_RawPcall);
BENCHMARK(BM_ScriptCall_Reference);

// ---- pushing the same object 1,000,000 times ----

constexpr int kPushes = 1000000;

void BM_PushSameObject_RawRegistryRef(benchmark::State& bench) {
  Fixture f;
  lua_State* L = f.state.L();
  lua_getglobal(L, "bound");
  const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  for (auto _ : bench) {
    for (int i = 0; i < kPushes; ++i) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
      lua_pop(L, 1);
    }
  }
  bench.SetItemsProcessed(bench.iterations() * kPushes);
}
void BM_PushSameObject_Shared(benchmark::State& bench) {
  Fixture f;
  lua_State* L = f.state.L();
  LuaObjectTable& objects = f.state.ObjectTable();
  for (auto _ : bench) {
    for (int i = 0; i < kPushes; ++i) {
      objects.Push(L, f.counter);
      lua_pop(L, 1);
    }
  }
  bench.SetItemsProcessed(bench.iterations() * kPushes);
}
void BM_PushSameObject_Engine(benchmark::State& bench) {
  Engine engine;
  Fixture f;
  lua_State* L = f.state.L();
  GameObject* go = GameObject::Create("pushed");
  LuaObjectTable& objects = f.state.ObjectTable();
  for (auto _ : bench) {
    for (int i = 0; i < kPushes; ++i) {
      objects.Push(L, go);
      lua_pop(L, 1);
    }
  }
  bench.SetItemsProcessed(bench.iterations() * kPushes);
}
BENCHMARK(BM_PushSameObject_RawRegistryRef)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushSameObject_Shared)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushSameObject_Engine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
