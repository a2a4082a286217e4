#include "modules/astar/a_star.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>

#include "foundation/containers/object_pool.h"
#include "modules/astar/binary_heap.h"
#include "modules/astar/node.h"
#include "platform/core/exception.h"

namespace kova {

namespace {

using platform::LuaTable;
using platform::Vector2;

constexpr int kPoolSize = 200;

struct Grid {
  KvEngine::Tools::ObjectPool<Node> nodePool{nullptr, nullptr, kPoolSize};
  std::unordered_map<std::int32_t, std::shared_ptr<Node>> nodeDic;
  BinaryHeap openList;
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
  auto it = grid.nodeDic.find(key);
  return it == grid.nodeDic.end() ? nullptr : it->second.get();
}

// A coordinate truncated toward zero, or none for NaN and values outside 32 bits.
std::optional<std::int32_t> Truncated(float v) {
  if (!(v > -2147483649.0f && v < 2147483648.0f)) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

std::optional<std::int32_t> KeyOfPoint(Vector2 p) {
  std::optional<std::int32_t> x = Truncated(p.x);
  std::optional<std::int32_t> y = Truncated(p.y);
  if (!x || !y) return std::nullopt;
  return Node::KeyOf(*x, *y);
}

Node* FindAt(Vector2 p) {
  std::optional<std::int32_t> key = KeyOfPoint(p);
  return key ? Find(*key) : nullptr;
}

Node* FindCell(std::int64_t x, std::int64_t y) { return Find(Node::KeyOf(x, y)); }

bool PassableAt(std::int64_t x, std::int64_t y) {
  Node* node = FindCell(x, y);
  return node != nullptr && node->Passable();
}

void Link(Node& node) {
  int k = 0;
  for (std::int64_t i = node.x() - 1; i <= node.x() + 1; ++i) {
    for (std::int64_t j = node.y() - 1; j <= node.y() + 1; ++j) {
      if (i == node.x() && j == node.y()) continue;
      node.neighbours[k++] = FindCell(i, j);
    }
  }
  node.linked = true;
}

void Clear() {
  Grid& grid = TheGrid();
  grid.starNode = nullptr;
  grid.endNode = nullptr;
  for (auto& [key, node] : grid.nodeDic) {
    node->Clear();
    grid.nodePool.Release(std::move(node));
  }
  grid.nodeDic.clear();
  grid.openList.Clear();
}

std::int32_t CalculateG(const Node& from, const Node& to) { return from.x() == to.x() || from.y() == to.y() ? 10 : 14; }

std::int32_t CalculateH(const Node& cell, const Node& end) {
  return 10 * (std::abs(end.x() - cell.x()) + std::abs(end.y() - cell.y()));
}

// Neighbour slots (see Node::neighbours): which are diagonal, and for a diagonal (i, j) the
// slots of its side cells (i, y) and (x, j).
constexpr bool kDiagonal[Node::kNeighbours] = {true, false, true, false, false, true, false, true};
constexpr int kSideI[Node::kNeighbours] = {1, -1, 1, -1, -1, 6, -1, 6};
constexpr int kSideJ[Node::kNeighbours] = {3, -1, 4, -1, -1, 3, -1, 4};

bool Usable(const Node* node) { return node != nullptr && node->Passable(); }

// The A* walk from start to end; false when the open list runs dry first.
bool Search(Node* start, Node* end) {
  Grid& grid = TheGrid();
  grid.openList.Clear();
  const std::int32_t stamp = ++grid.searchTime;
  // The start is not stamped (a neighbour may still reach it), but its cost starts from 0 in
  // every search: the last search's g would otherwise grow with every walk.
  start->g = 0;
  Node* current = start;
  while (current != end) {
    if (!current->linked) Link(*current);
    for (int k = 0; k < Node::kNeighbours; ++k) {
      Node* next = current->neighbours[k];
      if (next == nullptr || next == current || !next->Passable()) continue;
      if (kDiagonal[k] &&
          (AStar::onlyCheck4 || !Usable(current->neighbours[kSideI[k]]) || !Usable(current->neighbours[kSideJ[k]]))) {
        continue;
      }
      const std::int32_t g = current->g + CalculateG(*current, *next);
      const std::int32_t h = CalculateH(*next, *end);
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

// The last good cell of a straight walk from `start` along the unit direction `dir` over
// `length`, sampled every 0.2; an oblique walk also needs both cells on the side it comes from.
const Node* GetDirEndNode(Vector2 start, Vector2 dir, float length) {
  const int sy = dir.y > 0 ? -1 : 1;
  const int sx = dir.x > 0 ? -1 : 1;
  const std::optional<std::int32_t> startKey = KeyOfPoint(start);
  const bool oblique = dir.x * dir.y != 0;
  const Node* last = nullptr;
  float t = 0;
  for (bool final = false; !final;) {
    t += 0.2f;
    if (t > length) {
      t = length;
      final = true;
    }
    const Vector2 sample = start + dir * t;
    const std::int64_t rx = static_cast<std::int64_t>(std::nearbyint(sample.x));
    const std::int64_t ry = static_cast<std::int64_t>(std::nearbyint(sample.y));
    if (startKey && Node::KeyOf(rx, ry) == *startKey) continue;
    if (oblique && (!PassableAt(rx, ry + sy) || !PassableAt(rx + sx, ry))) break;
    const Node* cell = FindCell(rx, ry);
    if (!Usable(cell)) break;
    last = cell;
  }
  return last;
}

bool CanDirectMove(const Node& a, const Node& b) {
  const Vector2 from{static_cast<float>(a.x()), static_cast<float>(a.y())};
  const Vector2 d = Vector2{static_cast<float>(b.x()), static_cast<float>(b.y())} - from;
  const float length = d.Magnitude();
  return GetDirEndNode(from, d / length, length) == &b;
}

// Line-of-sight smoothing: from the anchor, the farthest cell of the route it sees directly
// becomes the next anchor. When no cell passes, the one at the lower bound is taken, so the
// scan always moves on and the output always ends with the end cell.
std::vector<const Node*> OptimizePath(const Node& start, const std::vector<const Node*>& route) {
  std::vector<const Node*> out;
  const Node* anchor = &start;
  std::size_t lower = 0;
  while (lower < route.size()) {
    std::size_t taken = lower;
    for (std::size_t i = route.size(); i-- > lower;) {
      if (CanDirectMove(*anchor, *route[i])) {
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

std::vector<const Node*> BuildPath(const Node& start, const Node& end) {
  std::vector<const Node*> route;
  for (const Node* node = &end; node != &start; node = node->parent) route.push_back(node);
  std::reverse(route.begin(), route.end());
  if (AStar::onlyCheck4) return route;
  return OptimizePath(start, route);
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
      if (x < 1 || y < 1 || (std::llabs(x - cx) != r && std::llabs(y - cy) != r)) continue;
      const Node* cell = FindCell(x, y);
      if (!Usable(cell)) continue;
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
  Clear();
  if (!list) return;
  Grid& grid = TheGrid();
  const std::size_t count = list.Length();
  grid.nodeDic.reserve(count);
  for (std::size_t k = 1; k <= count; ++k) {
    const platform::Value index(static_cast<std::int64_t>(k));
    std::optional<LuaTable> entry = list.GetTable(index);
    if (!entry) {
      throw platform::ArgumentException("SetNodeList: entry " + std::to_string(k) + " is not a cell table", "list");
    }
    std::shared_ptr<Node> node = grid.nodePool.Get();
    try {
      node->SetData(std::move(*entry));
    } catch (...) {
      node->Clear();
      grid.nodePool.Release(std::move(node));
      throw;
    }
    auto [it, added] = grid.nodeDic.try_emplace(node->key(), node);
    if (!added) {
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
  if (Node* node = FindAt(point)) node->Refresh();
}

void AStar::RereshArea(std::int32_t area) {
  for (auto& [key, node] : TheGrid().nodeDic) {
    if (node->area() == area) node->Refresh();
  }
}

bool AStar::IsValid(Vector2 point) { return FindAt(point) != nullptr; }

std::optional<std::vector<const Node*>> AStar::FindRoute(Vector2 start, Vector2 end) {
  if (start == end) return std::nullopt;
  Grid& grid = TheGrid();
  grid.starNode = FindAt(start);
  grid.endNode = FindAt(end);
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
  if (!Truncated(point.x) || !Truncated(point.y)) return {-1, -1};
  for (std::int64_t r = 1; r <= cycle; ++r) {
    if (const Node* cell = GetOutLine(point, r)) return {static_cast<float>(cell->x()), static_cast<float>(cell->y())};
  }
  return {-1, -1};
}

std::int32_t AStar::GetNodeKey(Vector2 point) {
  std::optional<std::int32_t> key = KeyOfPoint(point);
  if (!key) throw platform::ArgumentOutOfRangeException("GetNodeKey: the point has no 32-bit cell", "point");
  return *key;
}

std::int32_t AStar::GetNodeKey(std::int32_t x, std::int32_t y) { return Node::KeyOf(x, y); }

std::size_t AStar::CellCount() { return TheGrid().nodeDic.size(); }

int AStar::IdleNodeCount() { return TheGrid().nodePool.Count(); }

const Node* AStar::StartNode() { return TheGrid().starNode; }

}  // namespace kova
