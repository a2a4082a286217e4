// The grid path finder: one process-wide grid built from the scripts' cell tables, A* routes
// over it (8 neighbours, or rows and columns only with onlyCheck4) smoothed by line of sight,
// the nearest passable cell around a point, and cell lookups. Routes are the scripts' own cell
// tables, held by reference from one SetNodeList to the next. Main thread only.
// A point's cell is found by truncating its coordinates toward zero; a coordinate that is NaN
// or outside 32 bits has no cell (IsValid false, no route, GetNodeKey raises).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/lua.h"
#include "platform/math.h"

namespace kova {

class Node;

class AStar {
 public:
  // When set, searches move along rows and columns only and routes are not smoothed.
  inline static bool onlyCheck4 = false;

  // Replaces the grid by the cells of the list (1..n). An entry that is not a table, a cell field
  // that cannot be read, or a second cell of a key already loaded raises; the cells before it
  // stay loaded. A nil list leaves the grid empty.
  static void SetNodeList(const platform::LuaTable& list);
  static void RefreshNode(platform::Vector2 point);
  static void RereshArea(std::int32_t area);
  static bool IsValid(platform::Vector2 point);
  // The route's cell tables from the first step to the end cell (the start cell left out), or
  // none: equal points, a missing start or end cell, an impassable end cell, or no route.
  static std::optional<std::vector<platform::LuaTable>> GetPath(platform::Vector2 start, platform::Vector2 end);
  static std::optional<std::vector<platform::LuaTable>> GetPathArray(platform::Vector2 start, platform::Vector2 end);
  // The same search, as the grid's nodes (valid until the next load).
  static std::optional<std::vector<const Node*>> FindRoute(platform::Vector2 start, platform::Vector2 end);
  // (x, y) of the nearest passable cell on the rings of radius 1..cycle around the point, with
  // x >= 1 and y >= 1; the first in column-then-row order wins a tie; (-1, -1) when none.
  static platform::Vector2 GetNearEndNode(platform::Vector2 point, std::int32_t cycle);
  static std::int32_t GetNodeKey(platform::Vector2 point);
  static std::int32_t GetNodeKey(std::int32_t x, std::int32_t y);

  // Cells loaded now and idle nodes kept for reuse (at most 200).
  static std::size_t CellCount();
  static int IdleNodeCount();
  // The start cell of the latest search request (none when its lookup failed).
  static const Node* StartNode();
};

}  // namespace kova
