// Line-of-sight smoothing of the path finder's routes: from each anchor, the farthest later route
// cell that a straight walk reaches becomes the next anchor. Walks are costly, so on a densely
// indexed grid only the route cells a walk could reach at all are walked (the same cells come out
// as when every later cell is tried from the end down). Holds scratch space; main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "modules/astar/cell_index.h"
#include "modules/astar/node.h"

namespace kova {

class RouteSmoother {
 public:
  // The smoothed route from `start` along `route` (first step to end cell, consecutive cells
  // neighbours); it always ends with the route's last cell. `cells` must index the route's grid.
  std::vector<const Node*> Smooth(const Node& start, const std::vector<const Node*>& route, const CellIndex& cells);

 private:
  struct Box {
    std::int64_t minX, maxX, minY, maxY;
    bool Contains(std::int64_t x, std::int64_t y) const { return x >= minX && x <= maxX && y >= minY && y <= maxY; }
  };

  // The last route index in [from, to) that the anchor walks to directly, testing from the end.
  static std::optional<std::size_t> FarthestOf(const Node& anchor, const std::vector<const Node*>& route, std::size_t from,
                                               std::size_t to, const CellIndex& cells);
  std::size_t FarthestPruned(const Node& anchor, const std::vector<const Node*>& route, std::size_t lower,
                             const CellIndex& cells);
  void MarkRoute(const std::vector<const Node*>& route, const CellIndex& cells);
  // Into candidates_: the indexes in [lower, upper) of route cells some straight walk from the
  // anchor could reach (a superset of those it does reach).
  void CollectReachable(const Node& anchor, std::size_t lower, std::size_t upper, const CellIndex& cells);

  // Per dense cell: its route index in this smoothing (when route == routeMark_), and whether
  // the current reach search has been there (reach == reachMark_).
  struct Scratch {
    std::uint32_t reach = 0;
    std::uint32_t route = 0;
    std::int32_t index = 0;
  };
  struct Reached {
    std::int64_t x, y;
    std::size_t slot;
  };
  void Consider(const Scratch& cell, std::size_t lower, std::size_t upper);
  std::uint32_t NextMark(std::uint32_t Scratch::*mark, std::uint32_t& counter);

  std::vector<Scratch> scratch_;
  std::uint32_t routeMark_ = 0;
  std::uint32_t reachMark_ = 0;
  // Bounding box of route[i..] for every i.
  std::vector<Box> suffixBoxes_;
  std::vector<std::size_t> candidates_;
  std::vector<Reached> stack_;
};

}  // namespace kova
