// Smoothed routes on larger grids against a reference: every search's unsmoothed route (its
// parent chain) smoothed the straightforward way, a straight walk from each anchor to every later
// route cell from the end down, on random grids of several densities with missing and closed
// cells, a maze, and impassable starts. The path finder's own smoothing must give the same cells.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "modules/astar/a_star.h"
#include "modules/astar/node.h"
#include "platform/core/main_thread_queue.h"
#include "platform/lua.h"
#include "tests/modules/astar/grid_maze.h"

namespace kova {
namespace {

using platform::Vector2;
using Cell = std::pair<int, int>;

// Cells by key, as the path finder finds them: '.' passable, '#' not walkable, 'c' closed.
struct Map {
  std::map<std::int32_t, std::pair<Cell, char>> cells;
  void Put(int x, int y, char c) {
    if (c != ' ') cells[Node::KeyOf(x, y)] = {Cell(x, y), c};
  }
  char At(long x, long y) const {
    auto it = cells.find(Node::KeyOf(x, y));
    return it == cells.end() ? ' ' : it->second.second;
  }
  bool Passable(long x, long y) const { return At(x, y) == '.'; }
  // Rows of text, row 1 is y = 1, column 1 is x = 1; ' ' is no cell.
  static Map FromRows(const std::vector<std::string>& rows) {
    Map map;
    for (std::size_t y = 0; y < rows.size(); ++y) {
      for (std::size_t x = 0; x < rows[y].size(); ++x) map.Put(static_cast<int>(x + 1), static_cast<int>(y + 1), rows[y][x]);
    }
    return map;
  }
};

// The reference walk: samples every 0.2 along the line, cells by rounding half to even, the
// start cell's samples skipped, oblique walks also needing both cells on the side they come from.
std::optional<Cell> WalkEnd(const Map& map, Cell from, Cell to) {
  const Vector2 start{static_cast<float>(from.first), static_cast<float>(from.second)};
  const Vector2 d = Vector2{static_cast<float>(to.first), static_cast<float>(to.second)} - start;
  const float length = d.Magnitude();
  const Vector2 dir = d / length;
  const int sy = dir.y > 0 ? -1 : 1;
  const int sx = dir.x > 0 ? -1 : 1;
  std::optional<Cell> last;
  float t = 0;
  bool final = false;
  while (!final) {
    t += 0.2f;
    if (t > length) {
      t = length;
      final = true;
    }
    const Vector2 p = start + dir * t;
    const long rx = std::lround(std::nearbyint(p.x));
    const long ry = std::lround(std::nearbyint(p.y));
    if (Node::KeyOf(rx, ry) == Node::KeyOf(from.first, from.second)) continue;
    if (dir.x * dir.y != 0 && (!map.Passable(rx, ry + sy) || !map.Passable(rx + sx, ry))) break;
    if (!map.Passable(rx, ry)) break;
    last = Cell(rx, ry);
  }
  return last;
}

std::vector<Cell> ReferenceSmoothing(const Map& map, Cell start, const std::vector<Cell>& route) {
  std::vector<Cell> out;
  Cell anchor = start;
  std::size_t lower = 0;
  while (lower < route.size()) {
    std::size_t taken = lower;
    for (std::size_t i = route.size(); i-- > lower;) {
      if (WalkEnd(map, anchor, route[i]) == route[i]) {
        taken = i;
        break;
      }
    }
    out.push_back(route[taken]);
    anchor = route[taken];
    lower = taken + 1;
  }
  return out;
}

std::vector<std::string> RandomRows(int side, double walls, double holes, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> roll(0, 1);
  std::vector<std::string> rows;
  for (int y = 0; y < side; ++y) {
    std::string row;
    for (int x = 0; x < side; ++x) {
      const double r = roll(random);
      row += r < holes ? ' ' : r < holes + walls * 0.8 ? '#' : r < holes + walls ? 'c' : '.';
    }
    rows.push_back(row);
  }
  return rows;
}

Map Maze(int side, unsigned seed) {
  const std::vector<char> passable = testing::CarveMaze(side, seed);
  Map map;
  for (int x = 0; x < side; ++x) {
    for (int y = 0; y < side; ++y) map.Put(x, y, passable[x * side + y] ? '.' : '#');
  }
  return map;
}

class RouteSmoothingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::MainThreadQueue::MarkMainThread();
    state_ = std::make_unique<platform::LuaState>();
    platform::BindLua(state_->L());
    AStar::onlyCheck4 = false;
  }
  void TearDown() override {
    AStar::SetNodeList({});
    state_.reset();
  }

  // Loads the map's cells as script tables; keeps the list as the global "cells".
  void Load(const Map& map) {
    lua_State* L = state_->L();
    lua_createtable(L, static_cast<int>(map.cells.size()), 0);
    int k = 0;
    for (const auto& [key, cell] : map.cells) {
      lua_createtable(L, 0, 4);
      lua_pushinteger(L, cell.first.first);
      lua_setfield(L, -2, "x");
      lua_pushinteger(L, cell.first.second);
      lua_setfield(L, -2, "y");
      lua_pushboolean(L, cell.second != '#');
      lua_setfield(L, -2, "walkable");
      lua_pushboolean(L, cell.second != 'c');
      lua_setfield(L, -2, "open");
      lua_rawseti(L, -2, ++k);
    }
    lua_setglobal(L, "cells");
    AStar::SetNodeList(*state_->FindTable("cells"));
  }

  // Searches from `from` to `to` and compares the smoothed route with the reference's smoothing
  // of the same search's parent chain; returns the number of cells of the unsmoothed route.
  static std::size_t ExpectReferenceRoute(const Map& map, Cell from, Cell to) {
    std::optional<std::vector<const Node*>> route =
        AStar::FindRoute(Vector2{static_cast<float>(from.first), static_cast<float>(from.second)},
                         Vector2{static_cast<float>(to.first), static_cast<float>(to.second)});
    if (!route || route->empty()) return 0;
    std::vector<Cell> chain;
    for (const Node* node = route->back(); node != AStar::StartNode(); node = node->parent) {
      chain.insert(chain.begin(), Cell(node->x(), node->y()));
    }
    std::vector<Cell> smoothed;
    for (const Node* node : *route) smoothed.emplace_back(node->x(), node->y());
    EXPECT_EQ(smoothed, ReferenceSmoothing(map, from, chain))
        << "from " << from.first << "," << from.second << " to " << to.first << "," << to.second;
    return chain.size();
  }

  // Routes between random cells of the map (passable ends, starts of any kind).
  static void ExpectReferenceRoutes(const Map& map, int count, unsigned seed) {
    std::vector<Cell> all;
    for (const auto& [key, cell] : map.cells) all.push_back(cell.first);
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, all.size() - 1);
    for (int k = 0; k < count;) {
      const Cell from = all[pick(random)];
      const Cell to = all[pick(random)];
      if (!map.Passable(to.first, to.second)) continue;
      ExpectReferenceRoute(map, from, to);
      ++k;
    }
  }

  std::unique_ptr<platform::LuaState> state_;
};

TEST_F(RouteSmoothingTest, RandomGridsSmoothAsTheReferenceDoes) {
  struct Case {
    double walls, holes;
  };
  const Case cases[] = {{0.0, 0.0}, {0.05, 0.0}, {0.15, 0.03}, {0.3, 0.0}, {0.3, 0.05}, {0.4, 0.0}};
  unsigned seed = 11;
  for (const Case& c : cases) {
    SCOPED_TRACE("walls " + std::to_string(c.walls) + " holes " + std::to_string(c.holes));
    const Map map = Map::FromRows(RandomRows(48, c.walls, c.holes, seed));
    Load(map);
    ExpectReferenceRoutes(map, 40, seed++);
  }
}

TEST_F(RouteSmoothingTest, MazeRoutesSmoothAsTheReferenceDoes) {
  const Map map = Maze(43, 5);
  Load(map);
  EXPECT_GT(ExpectReferenceRoute(map, {1, 1}, {41, 41}), 100u);
  ExpectReferenceRoutes(map, 30, 3);
}

// Starts on walls and closed cells, in rooms whose side cells decide which oblique walks pass.
TEST_F(RouteSmoothingTest, ImpassableStartsSmoothAsTheReferenceDoes) {
  std::vector<std::string> rows = RandomRows(32, 0.1, 0.0, 29);
  rows[15][15] = '#';
  rows[3][20] = 'c';
  rows[28][2] = '#';
  const Map map = Map::FromRows(rows);
  Load(map);
  const Cell starts[] = {{16, 16}, {21, 4}, {3, 29}};
  std::mt19937 random(31);
  std::uniform_int_distribution<int> coordinate(1, 32);
  for (const Cell& from : starts) {
    for (int k = 0; k < 15;) {
      const Cell to(coordinate(random), coordinate(random));
      if (!map.Passable(to.first, to.second)) continue;
      ExpectReferenceRoute(map, from, to);
      ++k;
    }
  }
}

// Rows 0..5 and 994..999 of 40 columns: row 1000 of a column has the key of row 0 of the next
// one, so searches and walks step across through the shared keys, as they find cells by key.
TEST_F(RouteSmoothingTest, CellsSharingKeysAcrossTheRowRangeSmoothAsTheReferenceDoes) {
  Map map;
  std::mt19937 random(41);
  std::bernoulli_distribution wall(0.15);
  for (int x = 0; x < 40; ++x) {
    for (int y : {0, 1, 2, 3, 4, 5, 994, 995, 996, 997, 998, 999}) map.Put(x, y, wall(random) ? '#' : '.');
  }
  Load(map);
  ExpectReferenceRoutes(map, 60, 43);
  std::size_t steps = 0;
  for (int x = 2; x < 30; x += 3) steps += ExpectReferenceRoute(map, {x, 996}, {x + 8, 3});
  EXPECT_GT(steps, 50u) << "routes run from the top rows into the bottom ones";
}

// A grid far wider than its cells (no dense index) gives the routes it gave with one.
TEST_F(RouteSmoothingTest, SparseGridsSmoothAsTheReferenceDoes) {
  Map map;
  const std::vector<std::string> rows = RandomRows(24, 0.2, 0.0, 47);
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) map.Put(static_cast<int>(x + 1), static_cast<int>(y + 1), rows[y][x]);
  }
  map.Put(900000, 500, '.');  // widens the box far beyond what a dense index may cover
  Load(map);
  ExpectReferenceRoutes(map, 30, 53);
}

// Passability changed by the scripts after a search reaches the next searches.
TEST_F(RouteSmoothingTest, RefreshedCellsChangeLaterRoutes) {
  Map map = Map::FromRows(RandomRows(30, 0.1, 0.0, 59));
  Load(map);
  ExpectReferenceRoutes(map, 10, 61);
  // Close column 15 except row 28, in the scripts' tables, then refresh cell by cell.
  state_->DoString(R"(
    for _, c in ipairs(cells) do
      if c.x == 15 and c.y ~= 28 then c.open = false end
    end
  )");
  for (int y = 1; y <= 30; ++y) {
    if (y != 28 && map.At(15, y) != ' ') map.Put(15, y, 'c');
    AStar::RefreshNode(Vector2{15, static_cast<float>(y)});
  }
  map.Put(15, 28, '.');
  state_->DoString("for _, c in ipairs(cells) do if c.x == 15 and c.y == 28 then c.walkable = true c.open = true end end");
  AStar::RefreshNode(Vector2{15, 28});
  for (int y = 2; y <= 29; y += 3) {
    if (map.Passable(3, y) && map.Passable(27, 31 - y)) ExpectReferenceRoute(map, {3, y}, {27, 31 - y});
  }
  ExpectReferenceRoutes(map, 20, 67);
}

}  // namespace
}  // namespace kova
