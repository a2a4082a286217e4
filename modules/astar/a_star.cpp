/*
 * Finds routes over a grid of cells held in one process-wide Grid. A load files each list entry as
 * a pooled node under its key, and the next search builds an index over those nodes, falling back
 * to key lookups when the index is not dense. A search leaves its result in the nodes' parent
 * links; these are followed back from the end cell, reversed and, unless onlyCheck4 is set,
 * smoothed. A cell's changes reach later searches through the refresh calls, which update the node
 * and then the index.
 */
#include "modules/astar/a_star.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "foundation/containers/object_pool.h"
#include "modules/astar/binary_heap.h"
#include "modules/astar/cell_index.h"
#include "modules/astar/cell_map.h"
#include "modules/astar/node.h"
#include "modules/astar/route_smoothing.h"
#include "platform/core/exception.h"

namespace kova {

namespace {

using platform::LuaTable;
using platform::Vector2;

constexpr int kPoolSize = 200;

// nodeDic holds the nodes, while starNode and endNode are plain pointers to them, valid only until
// Clear gives the nodes back to the pool.
struct Grid {
  KvEngine::Tools::ObjectPool<Node> nodePool{nullptr, nullptr, kPoolSize};
  CellMap nodeDic;
  // Built on the first search after a load.
  CellIndex cellIndex;
  RouteSmoother smoother;
  BinaryHeap openList;
  // Number of the latest search. A node whose belongTime equals it has been reached in this
  // search; any other node's costs and parent count as stale, which spares resetting the whole
  // grid between searches.
  std::int32_t searchTime = 0;
  Node* starNode = nullptr;
  Node* endNode = nullptr;
};

// Made on first use and kept for the process.
Grid& TheGrid() {
  static Grid grid;
  return grid;
}

Node* Find(std::int32_t key) {
  Grid& grid = TheGrid();
  return grid.nodeDic.Find(key);
}

Node* FindAt(Vector2 p) {
  std::optional<std::int32_t> key = Node::KeyOfPoint(p.x, p.y);
  return key ? Find(*key) : nullptr;
}

Node* FindCell(std::int64_t x, std::int64_t y) { return Find(Node::KeyOf(x, y)); }

// Drops the plain pointers together with the nodes they point at, and clears each node before the
// pool takes it. The index is reset here because Search builds it only when it is not built.
void Clear() {
  Grid& grid = TheGrid();
  grid.starNode = nullptr;
  grid.endNode = nullptr;
  grid.cellIndex.Reset();
  grid.nodeDic.Clear([&grid](std::shared_ptr<Node> node) {
    node->Clear();
    grid.nodePool.Release(std::move(node));
  });
  grid.openList.Clear();
}

// A straight step costs 10 and a diagonal one 14, about ten times the square root of 2: from (3,
// 3), cell (4, 3) costs 10 and (4, 4) costs 14.
std::int32_t CalculateG(const Node& from, const Node& to) { return from.x() == to.x() || from.y() == to.y() ? 10 : 14; }

// Rows plus columns still to go, at 10 each: from (1, 1) to (4, 3) that is 10 * (3 + 2) = 50. With
// diagonals the same way can cost 14 + 14 + 10 = 38, so the estimate may lie above the real cost.
std::int32_t CalculateH(const Node& cell, const Node& end) {
  return 10 * (std::abs(end.x() - cell.x()) + std::abs(end.y() - cell.y()));
}

// Neighbour slots in visiting order (column x-1..x+1 outer, row y-1..y+1 inner): which are
// diagonal, and for a diagonal (i, j) the slots of its side cells (i, y) and (x, j).
constexpr bool kDiagonal[Node::kNeighbours] = {true, false, true, false, false, true, false, true};
// Slot 7 is (x+1, y+1); its side cells are (x+1, y) in slot 6 and (x, y+1) in slot 4. The -1
// entries belong to straight neighbours and are not read, as kDiagonal is tested first.
constexpr int kSideI[Node::kNeighbours] = {1, -1, 1, -1, -1, 6, -1, 6};
constexpr int kSideJ[Node::kNeighbours] = {3, -1, 4, -1, -1, 3, -1, 4};

bool Usable(const Node* node) { return node != nullptr && node->Passable(); }

// A cell's neighbours in the search's visiting order (column x-1..x+1 outer, row y-1..y+1 inner,
// the centre left out) looked up by key, null where the grid has none.
struct LookedUpNeighbours {
  std::array<Node*, Node::kNeighbours> cells{};
  explicit LookedUpNeighbours(const Node& node) {
    int k = 0;
    for (std::int64_t i = node.x() - 1; i <= node.x() + 1; ++i) {
      for (std::int64_t j = node.y() - 1; j <= node.y() + 1; ++j) {
        // k moves on even when the lookup finds no cell, which keeps the slots in step with
        // kDiagonal and the side tables.
        if (i != node.x() || j != node.y()) cells[k++] = FindCell(i, j);
      }
    }
  }
  Node* At(int k) const { return cells[k]; }
  bool Usable(int k) const { return kova::Usable(cells[k]); }
};

// The same through the dense index: a look at a neighbour that cannot be walked reads only the
// index, not the neighbour's node.
struct IndexedNeighbours {
  const CellIndex& index;
  std::size_t slot;
  // Points at an array local to the calling Search, which outlives the whole walk.
  const std::ptrdiff_t* steps;
  // A negative step wraps round in the unsigned sum and still lands right: slot 50 with step -11
  // gives 39.
  Node* At(int k) const { return index.NodeAt(slot + steps[k]); }
  bool Usable(int k) const { return index.PassableAt(slot + steps[k]); }
};

// The A* walk from start to end; false when the open list runs dry first.
template <class AroundOf>
bool Search(Node* start, Node* end, AroundOf around) {
  Grid& grid = TheGrid();
  grid.openList.Clear();
  const std::int32_t stamp = ++grid.searchTime;
  // The start is not stamped (a neighbour may still reach it), but its cost starts from 0 in
  // every search: the last search's g would otherwise grow with every walk.
  start->g = 0;
  Node* current = start;
  // The end counts as reached when it is popped, not when it is first seen, so until then a
  // cheaper way can still replace its parent.
  while (current != end) {
    const auto neighbours = around(*current);
    for (int k = 0; k < Node::kNeighbours; ++k) {
      if (!neighbours.Usable(k)) continue;
      Node* next = neighbours.At(k);
      if (next == current) continue;
      // A diagonal step needs both side cells passable, so the search does not cut corners: (3, 3)
      // to (4, 4) needs (4, 3) and (3, 4).
      if (kDiagonal[k] && (AStar::onlyCheck4 || !neighbours.Usable(kSideI[k]) || !neighbours.Usable(kSideJ[k]))) {
        continue;
      }
      const std::int32_t g = current->g + CalculateG(*current, *next);
      const std::int32_t h = CalculateH(*next, *end);
      // Already reached in this search: only a strictly lower cost replaces the parent, so on a
      // tie the first way found stays.
      if (next->belongTime == stamp) {
        if (g + h < next->f) {
          next->parent = current;
          next->f = g + h;
          next->g = g;
          next->h = h;
        }
      } else {
        next->f = g + h;
        next->g = g;
        next->h = h;
        next->parent = current;
        next->belongTime = stamp;
        grid.openList.Add(next);
      }
    }
    if (grid.openList.IsEmpty()) return false;
    current = grid.openList.Pop();
  }
  return true;
}

bool Search(Node* start, Node* end) {
  Grid& grid = TheGrid();
  if (!grid.cellIndex.built()) grid.cellIndex.Build(grid.nodeDic);
  const CellIndex& index = grid.cellIndex;
  if (!index.dense()) return Search(start, end, [](Node& cell) { return LookedUpNeighbours(cell); });
  // Filled in the same column-then-row order as LookedUpNeighbours, because the slot tables are
  // indexed by that order.
  std::ptrdiff_t steps[Node::kNeighbours];
  int k = 0;
  for (int i = -1; i <= 1; ++i) {
    for (int j = -1; j <= 1; ++j) {
      if (i != 0 || j != 0) steps[k++] = index.NeighbourStep(i, j);
    }
  }
  return Search(start, end, [&index, &steps](Node& cell) {
    return IndexedNeighbours{index, index.Offset(cell.x(), cell.y()), steps};
  });
}

std::vector<const Node*> BuildPath(const Node& start, const Node& end) {
  std::vector<const Node*> route;
  // Stops at the start by address without reading its parent, which the search may have set. The
  // start itself is left out.
  for (const Node* node = &end; node != &start; node = node->parent) route.push_back(node);
  std::reverse(route.begin(), route.end());
  // Smoothing by line of sight could bring back the slanting moves that onlyCheck4 rules out.
  if (AStar::onlyCheck4) return route;
  Grid& grid = TheGrid();
  return grid.smoother.Smooth(start, route, grid.cellIndex);
}

std::vector<LuaTable> Tables(const std::vector<const Node*>& route) {
  std::vector<LuaTable> tables;
  tables.reserve(route.size());
  for (const Node* node : route) tables.push_back(node->data());
  return tables;
}

// The passable cell on the ring of radius r around the floored point that is nearest the point.
const Node* GetOutLine(Vector2 point, std::int64_t r) {
  const std::int64_t cx = static_cast<std::int64_t>(std::floor(point.x));
  const std::int64_t cy = static_cast<std::int64_t>(std::floor(point.y));
  const Node* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (std::int64_t x = cx - r; x <= cx + r; ++x) {
    for (std::int64_t y = cy - r; y <= cy + r; ++y) {
      // Keeps only the outer edge of the square: for r = 2, 16 of the 25 cells.
      if (x < 1 || y < 1 || (std::llabs(x - cx) != r && std::llabs(y - cy) != r)) continue;
      const Node* cell = FindCell(x, y);
      if (!Usable(cell)) continue;
      // Measured from the exact point, not its floored cell: around (5.9, 5), cell (6, 5) at 0.1
      // beats (4, 5) at 1.9.
      const float distance = Vector2::Distance(point, {static_cast<float>(x), static_cast<float>(y)});
      if (distance < bestDistance) {
        best = cell;
        bestDistance = distance;
      }
    }
  }
  return best;
}

}  // namespace

void AStar::SetNodeList(const LuaTable& list) {
  // The old grid goes before the list is looked at, so a load that raises does not bring it back.
  Clear();
  if (!list) return;
  Grid& grid = TheGrid();
  platform::LuaFieldReader cells(list, Node::FieldNames());
  const std::size_t count = cells.Count();
  grid.nodeDic.Reserve(count);
  for (std::size_t k = 1; k <= count; ++k) {
    if (!cells.Read(k)) {
      throw platform::ArgumentException("SetNodeList: entry " + std::to_string(k) + " is not a cell table", "list");
    }
    std::shared_ptr<Node> node = grid.nodePool.Get();
    try {
      node->SetData(cells);
    } catch (...) {
      // The node is not in nodeDic yet, so a later Clear would not find it; it goes back to the
      // pool here.
      node->Clear();
      grid.nodePool.Release(std::move(node));
      throw;
    }
    if (!grid.nodeDic.Add(node)) {
      // The key is copied for the message before the node is cleared and moved away.
      const std::int32_t key = node->key();
      node->Clear();
      grid.nodePool.Release(std::move(node));
      throw platform::ArgumentException(
          "SetNodeList: entry " + std::to_string(k) + " has the key " + std::to_string(key) + " of an earlier cell",
          "list");
    }
  }
}

void AStar::RefreshNode(Vector2 point) {
  if (Node* node = FindAt(point)) {
    // The node comes first, since the index takes its new state from it.
    node->Refresh();
    TheGrid().cellIndex.Refresh(*node);
  }
}

void AStar::RereshArea(std::int32_t area) {
  Grid& grid = TheGrid();
  for (const std::shared_ptr<Node>& node : grid.nodeDic.nodes()) {
    if (node->area() == area) {
      node->Refresh();
      grid.cellIndex.Refresh(*node);
    }
  }
}

// True for an impassable cell too; it only tells whether a cell is loaded there.
bool AStar::IsValid(Vector2 point) { return FindAt(point) != nullptr; }

std::optional<std::vector<const Node*>> AStar::FindRoute(Vector2 start, Vector2 end) {
  // Compares points, not cells: (2.1, 3) and (2.9, 3) pass, yet share cell (2, 3), so Search
  // succeeds at once and BuildPath begins with an empty route.
  if (start == end) return std::nullopt;
  Grid& grid = TheGrid();
  grid.starNode = FindAt(start);
  grid.endNode = FindAt(end);
  // Only the end must be passable; a route may lead off a blocked start cell.
  if (grid.starNode == nullptr || grid.endNode == nullptr || !grid.endNode->Passable()) return std::nullopt;
  if (!Search(grid.starNode, grid.endNode)) return std::nullopt;
  return BuildPath(*grid.starNode, *grid.endNode);
}

std::optional<std::vector<LuaTable>> AStar::GetPath(Vector2 start, Vector2 end) {
  std::optional<std::vector<const Node*>> route = FindRoute(start, end);
  if (!route) return std::nullopt;
  return Tables(*route);
}

std::optional<std::vector<LuaTable>> AStar::GetPathArray(Vector2 start, Vector2 end) { return GetPath(start, end); }

Vector2 AStar::GetNearEndNode(Vector2 point, std::int32_t cycle) {
  // Keeps NaN and out-of-range values away from the float-to-integer casts in GetOutLine.
  if (!Node::Truncated(point.x) || !Node::Truncated(point.y)) return {-1, -1};
  // The first ring with a passable cell ends the search. The point's own cell lies on no ring, and
  // a cycle below 1 tries none.
  for (std::int64_t r = 1; r <= cycle; ++r) {
    if (const Node* cell = GetOutLine(point, r)) return {static_cast<float>(cell->x()), static_cast<float>(cell->y())};
  }
  return {-1, -1};
}

std::int32_t AStar::GetNodeKey(Vector2 point) {
  std::optional<std::int32_t> key = Node::KeyOfPoint(point.x, point.y);
  if (!key) throw platform::ArgumentOutOfRangeException("GetNodeKey: the point has no 32-bit cell", "point");
  return *key;
}

std::int32_t AStar::GetNodeKey(std::int32_t x, std::int32_t y) { return Node::KeyOf(x, y); }

std::size_t AStar::CellCount() { return TheGrid().nodeDic.size(); }

int AStar::IdleNodeCount() { return TheGrid().nodePool.Count(); }

const Node* AStar::StartNode() { return TheGrid().starNode; }

}  // namespace kova
