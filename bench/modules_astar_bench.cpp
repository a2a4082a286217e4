// The grid path finder against a plain A* in one binary, on 512x512 grids (open, 30 % obstacles,
// a maze) between far cells: the plain one keeps its grid in flat arrays, resets them for every
// search and uses a std::priority_queue with stale entries skipped, with the same step costs
// (10 and 14), estimate (10 x Manhattan), neighbour order and corner rule. GetPath's Lua result
// (the route's cell tables pushed to the state) is timed on its own. Loading: SetNodeList of
// 262,144 cell tables against a loop of the same Lua C API reads that keeps a reference per table.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <queue>
#include <random>
#include <stdexcept>
#include <vector>

#include "modules/astar/a_star.h"
#include "modules/astar/node.h"
#include "platform/core/main_thread_queue.h"
#include "platform/lua.h"
#include "platform/lua/table_fields.h"
#include "tests/modules/astar/grid_maze.h"

namespace {

using kova::AStar;
using kova::platform::Vector2;

constexpr int kSide = 512;

struct Map {
  std::vector<char> passable;  // kSide * kSide, x-major: x * kSide + y
  int fromX = 0, fromY = 0, toX = 0, toY = 0;
  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < kSide && y < kSide && passable[x * kSide + y]; }
};

// ---- the plain A* ----

int PlainSearch(const Map& map, std::vector<int>& g, std::vector<int>& parent, std::vector<char>& closed) {
  const int cells = kSide * kSide;
  g.assign(cells, -1);
  parent.assign(cells, -1);
  closed.assign(cells, 0);
  using Entry = std::pair<int, int>;  // f, cell
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  const int start = map.fromX * kSide + map.fromY;
  const int end = map.toX * kSide + map.toY;
  g[start] = 0;
  open.push({0, start});
  while (!open.empty()) {
    const int current = open.top().second;
    open.pop();
    if (closed[current]) continue;
    closed[current] = 1;
    if (current == end) break;
    const int x = current / kSide, y = current % kSide;
    for (int i = x - 1; i <= x + 1; ++i) {
      for (int j = y - 1; j <= y + 1; ++j) {
        if ((i == x && j == y) || !map.At(i, j)) continue;
        const bool diagonal = i != x && j != y;
        if (diagonal && (!map.At(i, y) || !map.At(x, j))) continue;
        const int next = i * kSide + j;
        const int cost = g[current] + (diagonal ? 14 : 10);
        if (closed[next] || (g[next] >= 0 && g[next] <= cost)) continue;
        g[next] = cost;
        parent[next] = current;
        open.push({cost + 10 * (std::abs(map.toX - i) + std::abs(map.toY - j)), next});
      }
    }
  }
  int steps = 0;
  for (int cell = end; cell != start && cell >= 0; cell = parent[cell]) ++steps;
  return steps;
}

// ---- the grids ----

Map OpenMap() {
  Map map;
  map.passable.assign(kSide * kSide, 1);
  return map;
}

Map ObstacleMap() {
  Map map;
  std::mt19937 random(20261228);
  std::bernoulli_distribution wall(0.3);
  map.passable.resize(kSide * kSide);
  for (char& cell : map.passable) cell = wall(random) ? 0 : 1;
  return map;
}

// A depth-first maze on the odd cells, corridors one cell wide.
Map MazeMap() {
  Map map;
  map.passable = kova::testing::CarveMaze(kSide, 7);
  return map;
}

// Far ends: the passable cells nearest two opposite corners that the plain search connects.
Map WithEnds(Map map) {
  auto nearest = [&map](int cx, int cy, int& outX, int& outY) {
    for (int r = 0; r < kSide; ++r) {
      for (int x = cx - r; x <= cx + r; ++x) {
        for (int y = cy - r; y <= cy + r; ++y) {
          if (map.At(x, y)) {
            outX = x;
            outY = y;
            return;
          }
        }
      }
    }
  };
  nearest(1, 1, map.fromX, map.fromY);
  for (int corner = kSide - 2; corner > kSide / 2; corner -= 7) {
    nearest(corner, corner, map.toX, map.toY);
    std::vector<int> g, parent;
    std::vector<char> closed;
    if (PlainSearch(map, g, parent, closed) > 0 && parent[map.toX * kSide + map.toY] >= 0) return map;
  }
  throw std::runtime_error("no far pair of connected cells");
}

// ---- the Lua side ----

struct Scripts {
  Scripts() {
    kova::platform::MainThreadQueue::MarkMainThread();
    state = std::make_unique<kova::platform::LuaState>();
  }
  // Pushes the cell tables of the map as one list.
  void PushCells(const Map& map) {
    lua_State* L = state->L();
    lua_createtable(L, kSide * kSide, 0);
    int n = 0;
    for (int x = 0; x < kSide; ++x) {
      for (int y = 0; y < kSide; ++y) {
        lua_createtable(L, 0, 5);
        lua_pushinteger(L, x);
        lua_setfield(L, -2, "x");
        lua_pushinteger(L, y);
        lua_setfield(L, -2, "y");
        lua_pushinteger(L, 0);
        lua_setfield(L, -2, "area");
        lua_pushboolean(L, map.passable[x * kSide + y]);
        lua_setfield(L, -2, "walkable");
        lua_pushboolean(L, 1);
        lua_setfield(L, -2, "open");
        lua_rawseti(L, -2, ++n);
      }
    }
  }
  kova::platform::LuaTable Cells(const Map& map) {
    PushCells(map);
    kova::platform::LuaTable list = kova::platform::LuaTable::At(state->L(), -1);
    lua_pop(state->L(), 1);
    return list;
  }
  std::unique_ptr<kova::platform::LuaState> state;
};

Scripts& TheScripts() {
  static Scripts scripts;
  return scripts;
}

const Map& MapOf(int kind) {
  static const Map maps[] = {WithEnds(OpenMap()), WithEnds(ObstacleMap()), WithEnds(MazeMap())};
  return maps[kind];
}
const char* kMapNames[] = {"open", "obstacles30", "maze"};

void LoadInto(int kind) {
  static int loaded = -1;
  if (loaded == kind) return;
  AStar::SetNodeList(TheScripts().Cells(MapOf(kind)));
  loaded = kind;
}

Vector2 From(const Map& map) { return {static_cast<float>(map.fromX), static_cast<float>(map.fromY)}; }
Vector2 To(const Map& map) { return {static_cast<float>(map.toX), static_cast<float>(map.toY)}; }

void BM_GetPath(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  LoadInto(kind);
  const Map& map = MapOf(kind);
  AStar::onlyCheck4 = false;
  for (auto _ : state) {
    auto route = AStar::FindRoute(From(map), To(map));
    if (!route) state.SkipWithError("no route");
    benchmark::DoNotOptimize(route);
  }
  if (auto route = AStar::FindRoute(From(map), To(map))) {
    std::size_t steps = 0;
    for (const kova::Node* node = route->back(); node != AStar::StartNode(); node = node->parent) ++steps;
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["smoothed"] = static_cast<double>(route->size());
  }
  state.SetLabel(kMapNames[kind]);
  state.counters["paths/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GetPath)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_PlainAStar(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const Map& map = MapOf(kind);
  std::vector<int> g, parent;
  std::vector<char> closed;
  for (auto _ : state) benchmark::DoNotOptimize(PlainSearch(map, g, parent, closed));
  state.SetLabel(kMapNames[kind]);
  state.counters["paths/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainAStar)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The Lua result alone: GetPath's tables pushed to the state and dropped.
void BM_GetPathLuaResult(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  LoadInto(kind);
  const Map& map = MapOf(kind);
  lua_State* L = TheScripts().state->L();
  for (auto _ : state) {
    state.PauseTiming();
    auto route = AStar::FindRoute(From(map), To(map));
    state.ResumeTiming();
    std::vector<kova::platform::LuaTable> tables;
    tables.reserve(route->size());
    for (const kova::Node* node : *route) tables.push_back(node->data());
    kova::platform::lua::Push(L, tables);
    lua_pop(L, 1);
  }
  state.SetLabel(kMapNames[kind]);
}
BENCHMARK(BM_GetPathLuaResult)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_SetNodeList(benchmark::State& state) {
  kova::platform::LuaTable list = TheScripts().Cells(MapOf(1));
  for (auto _ : state) AStar::SetNodeList(list);
  AStar::SetNodeList({});
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_SetNodeList)->Unit(benchmark::kMillisecond);

// The bulk field reader alone: the same reads and one reference per table, no nodes and no grid.
void BM_FieldReaderReads(benchmark::State& state) {
  kova::platform::LuaTable list = TheScripts().Cells(MapOf(1));
  struct Cell {
    kova::platform::LuaTable table;
    int x, y, area;
    bool walkable, open;
  };
  std::vector<Cell> cells;
  for (auto _ : state) {
    cells.clear();
    kova::platform::LuaFieldReader reader(list, kova::Node::FieldNames());
    const std::size_t n = reader.Count();
    for (std::size_t k = 1; k <= n; ++k) {
      reader.Read(k);
      using Rounding = kova::platform::LuaTable::Rounding;
      cells.push_back({reader.Entry(), reader.GetInt32(0, Rounding::HalfToEven), reader.GetInt32(1, Rounding::HalfToEven),
                       reader.GetInt32(2, Rounding::HalfToEven), reader.GetBool(3), reader.GetBool(4)});
    }
  }
  cells.clear();
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_FieldReaderReads)->Unit(benchmark::kMillisecond);

// The same reads through the C API: five fields and one registry reference per table.
void BM_PlainCApiReads(benchmark::State& state) {
  lua_State* L = TheScripts().state->L();
  TheScripts().PushCells(MapOf(1));
  const int list = lua_gettop(L);
  struct Cell {
    int ref, x, y, area;
    bool walkable, open;
  };
  std::vector<Cell> cells;
  for (auto _ : state) {
    for (const Cell& cell : cells) luaL_unref(L, LUA_REGISTRYINDEX, cell.ref);
    cells.clear();
    const int n = static_cast<int>(lua_objlen(L, list));
    for (int k = 1; k <= n; ++k) {
      lua_rawgeti(L, list, k);
      Cell cell{};
      lua_getfield(L, -1, "x");
      cell.x = static_cast<int>(lua_tonumber(L, -1));
      lua_getfield(L, -2, "y");
      cell.y = static_cast<int>(lua_tonumber(L, -1));
      lua_getfield(L, -3, "area");
      cell.area = static_cast<int>(lua_tonumber(L, -1));
      lua_getfield(L, -4, "walkable");
      cell.walkable = lua_toboolean(L, -1);
      lua_getfield(L, -5, "open");
      cell.open = lua_toboolean(L, -1);
      lua_pop(L, 5);
      cell.ref = luaL_ref(L, LUA_REGISTRYINDEX);
      cells.push_back(cell);
    }
  }
  for (const Cell& cell : cells) luaL_unref(L, LUA_REGISTRYINDEX, cell.ref);
  lua_settop(L, list - 1);
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_PlainCApiReads)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
