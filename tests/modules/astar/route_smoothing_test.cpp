// Smoothed routes on larger grids against a reference: every search's unsmoothed route (its
// parent chain) smoothed the straightforward way, a straight walk from each anchor to every later
// route cell from the end down, on random grids of several densities with missing and closed
// cells, a maze, and impassable starts. The path finder's own smoothing must give the same cells.
#include <gtest/gtest.h>

#include <cmath>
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

namespace kova {
namespace {

using platform::Vector2;
using Cell = std::pair<int, int>;

// Rows of '.' (passable), '#' (not walkable), 'c' (closed), ' ' (no cell); x and y from 1.
struct Map {
  std::vector<std::string> rows;
  char At(long x, long y) const {
    if (y < 1 || y > static_cast<long>(rows.size()) || x < 1 || x > static_cast<long>(rows[y - 1].size())) return ' ';
    return rows[y - 1][x - 1];
  }
  bool Passable(long x, long y) const { return At(x, y) == '.'; }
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
    if (rx == from.first && ry == from.second) continue;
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

Map RandomMap(int side, double walls, double holes, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> roll(0, 1);
  Map map;
  for (int y = 0; y < side; ++y) {
    std::string row;
    for (int x = 0; x < side; ++x) {
      const double r = roll(random);
      row += r < holes ? ' ' : r < holes + walls * 0.8 ? '#' : r < holes + walls ? 'c' : '.';
    }
    map.rows.push_back(row);
  }
  return map;
}

// A depth-first maze on the odd cells, corridors one cell wide.
Map Maze(int side, unsigned seed) {
  Map map;
  map.rows.assign(side, std::string(side, '#'));
  std::mt19937 random(seed);
  std::vector<Cell> stack{{1, 1}};
  map.rows[0][0] = '.';
  const int dx[] = {2, -2, 0, 0}, dy[] = {0, 0, 2, -2};
  while (!stack.empty()) {
    auto [x, y] = stack.back();
    int choices[4], n = 0;
    for (int d = 0; d < 4; ++d) {
      const int nx = x + dx[d], ny = y + dy[d];
      if (nx >= 1 && ny >= 1 && nx <= side && ny <= side && map.At(nx, ny) == '#') choices[n++] = d;
    }
    if (n == 0) {
      stack.pop_back();
      continue;
    }
    const int d = choices[random() % n];
    map.rows[y + dy[d] / 2 - 1][x + dx[d] / 2 - 1] = '.';
    map.rows[y + dy[d] - 1][x + dx[d] - 1] = '.';
    stack.push_back({x + dx[d], y + dy[d]});
  }
  return map;
}

class RouteSmoothingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::MainThreadQueue::MarkMainThread();
    state_ = std::make_unique<platform::LuaState>();
    platform::BindLua(state_->L());
    state_->DoString(R"(
      function grid(rows)
        local cells = {}
        for y, row in ipairs(rows) do
          for x = 1, #row do
            local c = row:sub(x, x)
            if c ~= " " then cells[#cells + 1] = {x = x, y = y, walkable = c ~= "#", open = c ~= "c"} end
          end
        end
        return cells
      end
    )");
    AStar::onlyCheck4 = false;
  }
  void TearDown() override {
    AStar::SetNodeList({});
    state_.reset();
  }

  void Load(const Map& map) {
    std::string rows = "__t = grid({";
    for (const std::string& row : map.rows) rows += "\"" + row + "\",";
    state_->DoString(rows + "})");
    AStar::SetNodeList(*state_->FindTable("__t"));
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

  // Routes between random cells (passable ends; starts of any kind) of the loaded map.
  static std::size_t ExpectReferenceRoutes(const Map& map, int count, unsigned seed) {
    std::mt19937 random(seed);
    const int side = static_cast<int>(map.rows.size());
    std::uniform_int_distribution<int> coordinate(1, side);
    std::size_t cells = 0;
    for (int k = 0; k < count;) {
      const Cell from(coordinate(random), coordinate(random));
      const Cell to(coordinate(random), coordinate(random));
      if (map.At(from.first, from.second) == ' ' || !map.Passable(to.first, to.second)) continue;
      cells += ExpectReferenceRoute(map, from, to);
      ++k;
    }
    return cells;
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
    const Map map = RandomMap(48, c.walls, c.holes, seed);
    Load(map);
    ExpectReferenceRoutes(map, 40, seed++);
  }
}

TEST_F(RouteSmoothingTest, MazeRoutesSmoothAsTheReferenceDoes) {
  const Map map = Maze(41, 5);
  Load(map);
  EXPECT_GT(ExpectReferenceRoute(map, {1, 1}, {41, 41}), 100u);
  ExpectReferenceRoutes(map, 30, 3);
}

// Starts on walls and closed cells, in rooms whose side cells decide which oblique walks pass.
TEST_F(RouteSmoothingTest, ImpassableStartsSmoothAsTheReferenceDoes) {
  Map map = RandomMap(32, 0.1, 0.0, 29);
  map.rows[15][15] = '#';
  map.rows[3][20] = 'c';
  map.rows[28][2] = '#';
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

}  // namespace
}  // namespace kova
