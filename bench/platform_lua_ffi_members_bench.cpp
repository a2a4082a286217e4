// Transform.localPosition read and written from Lua, per operation, in one binary: the traced
// members (FFI calls inside the binding) against the same loop on a Lua object of the same
// shape (a metatable's accessors, a getter making a new vector table, a setter keeping three
// numbers) and against the bound members they stand in for. Compiled loops (LuaJIT's compiler
// on, as the client runs) and, for code run once, the same loops with the compiler off.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/main_thread_queue.h"
#include "platform/engine.h"
#include "platform/lua.h"

namespace {

using namespace kova::platform;

constexpr int kPerLoop = 1000;

// A plain Lua object shaped as a bound one.
constexpr const char* kLuaObject = R"(
local V = getmetatable(Vector3.New())
local getters = {localPosition = function(self) return setmetatable({x = self.px, y = self.py, z = self.pz}, V) end}
local setters = {localPosition = function(self, v) self.px, self.py, self.pz = v.x, v.y, v.z end}
local meta = {
  __index = function(self, key) local g = rawget(getters, key) if g ~= nil then return g(self) end end,
  __newindex = function(self, key, value) local s = rawget(setters, key) if s ~= nil then return s(self, value) end end,
}
luaObject = setmetatable({}, meta)
rawset(luaObject, "px", 1) rawset(luaObject, "py", 2) rawset(luaObject, "pz", 3)
)";

enum class Way { Traced, Bound, LuaTable };

struct Fixture {
  explicit Fixture(Way way) {
    MainThreadQueue::MarkMainThread();
    lua_State* L = state.L();
    if (way == Way::Bound) {
      // Only the bound members, as before the traced ones.
      lua::Class<Transform, Component>(L, "Transform")
          .Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition);
      // The vectors of the binding's own metatable, without the rest of BindLua.
      lua_rawgeti(L, LUA_REGISTRYINDEX,
                  lua::detail::ContextOf(L).valueTypeMeta[static_cast<int>(lua::detail::ValueType::Vector3)]);
      lua_setglobal(L, "__V");
      state.DoString("Vector3 = {New = function(x, y, z) return setmetatable({x = x, y = y, z = z}, __V) end}");
    } else {
      BindLua(L);
    }
    state.DoString(kLuaObject);
    object = GameObject::Create("moved");
    object->transform()->SetLocalPosition({1, 2, 3});
    lua::Push(L, object->transform());
    lua_setglobal(L, "transform");
  }
  LuaFunction Loop(const std::string& object, const std::string& statement, bool compiled) {
    state.DoString("local o = " + object + "; local v = Vector3.New(4, 5, 6); __loop = function(n) local x for i = 1, n do " +
                   statement + " end return x end" + (compiled ? "" : "; jit.off(__loop)"));
    return *state.FindFunction("__loop");
  }

  Engine engine;
  LuaState state;
  GameObject* object = nullptr;
};

void Run(benchmark::State& bench, Way way, const char* statement, bool compiled) {
  Fixture f(way);
  LuaFunction loop = f.Loop(way == Way::LuaTable ? "luaObject" : "transform", statement, compiled);
  for (auto _ : bench) loop.Call(kPerLoop);
  bench.SetItemsProcessed(bench.iterations() * kPerLoop);
}

// Each step's value is used, so that no compiler drops the work of the plain Lua object.
constexpr const char* kRead = "local p = o.localPosition; x = (x or 0) + p.x";
constexpr const char* kWrite = "v.x = i; o.localPosition = v";

void BM_Read_Traced(benchmark::State& s) { Run(s, Way::Traced, kRead, true); }
void BM_Read_LuaTable(benchmark::State& s) { Run(s, Way::LuaTable, kRead, true); }
void BM_Read_Bound(benchmark::State& s) { Run(s, Way::Bound, kRead, true); }
void BM_Write_Traced(benchmark::State& s) { Run(s, Way::Traced, kWrite, true); }
void BM_Write_LuaTable(benchmark::State& s) { Run(s, Way::LuaTable, kWrite, true); }
void BM_Write_Bound(benchmark::State& s) { Run(s, Way::Bound, kWrite, true); }
void BM_ReadInterpreted_Traced(benchmark::State& s) { Run(s, Way::Traced, kRead, false); }
void BM_ReadInterpreted_Bound(benchmark::State& s) { Run(s, Way::Bound, kRead, false); }
void BM_WriteInterpreted_Traced(benchmark::State& s) { Run(s, Way::Traced, kWrite, false); }
void BM_WriteInterpreted_Bound(benchmark::State& s) { Run(s, Way::Bound, kWrite, false); }
BENCHMARK(BM_Read_Traced);
BENCHMARK(BM_Read_LuaTable);
BENCHMARK(BM_Read_Bound);
BENCHMARK(BM_Write_Traced);
BENCHMARK(BM_Write_LuaTable);
BENCHMARK(BM_Write_Bound);
BENCHMARK(BM_ReadInterpreted_Traced);
BENCHMARK(BM_ReadInterpreted_Bound);
BENCHMARK(BM_WriteInterpreted_Traced);
BENCHMARK(BM_WriteInterpreted_Bound);

}  // namespace

BENCHMARK_MAIN();
