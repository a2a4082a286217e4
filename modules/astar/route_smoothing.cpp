#include "modules/astar/route_smoothing.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/math.h"

namespace kova {

namespace {

using platform::Vector2;

// Route cells walked plainly from the end down before the reach search narrows the rest: on
// open ground the end cell itself is usually in sight.
constexpr std::size_t kPlainTests = 2;

// std::nearbyint in the default rounding mode (halves to even), inline: adding and taking away
// 1.5 * 2^23 leaves a float of magnitude below 2^22 rounded to a whole number.
float RoundHalfToEven(float v) {
  constexpr float kShift = 12582912.0f;
  if (std::fabs(v) < 4194304.0f) return (v + kShift) - kShift;
  return std::nearbyint(v);
}

// The last good cell of a straight walk from `start` along the unit direction `dir` over
// `length`, sampled every 0.2; an oblique walk also needs both cells on the side it comes from.
const Node* GetDirEndNode(const CellIndex& cells, Vector2 start, Vector2 dir, float length) {
  const int sy = dir.y > 0 ? -1 : 1;
  const int sx = dir.x > 0 ? -1 : 1;
  const std::optional<std::int32_t> startKey = Node::KeyOfPoint(start.x, start.y);
  const bool oblique = dir.x * dir.y != 0;
  const Node* last = nullptr;
  // A sample in the cell of the one before it passes the same tests.
  std::int64_t previousX = 0, previousY = 0;
  bool previous = false;
  float t = 0;
  for (bool final = false; !final;) {
    t += 0.2f;
    if (t > length) {
      t = length;
      final = true;
    }
    const Vector2 sample = start + dir * t;
    const std::int64_t rx = static_cast<std::int64_t>(RoundHalfToEven(sample.x));
    const std::int64_t ry = static_cast<std::int64_t>(RoundHalfToEven(sample.y));
    if (previous && rx == previousX && ry == previousY) continue;
    previous = true;
    previousX = rx;
    previousY = ry;
    if (startKey && Node::KeyOf(rx, ry) == *startKey) continue;
    if (oblique && (!cells.PassableAt(rx, ry + sy) || !cells.PassableAt(rx + sx, ry))) break;
    if (!cells.PassableAt(rx, ry)) break;
    last = cells.At(rx, ry);
  }
  return last;
}

bool CanDirectMove(const CellIndex& cells, const Node& a, const Node& b) {
  const Vector2 from{static_cast<float>(a.x()), static_cast<float>(a.y())};
  const Vector2 d = Vector2{static_cast<float>(b.x()), static_cast<float>(b.y())} - from;
  const float length = d.Magnitude();
  return GetDirEndNode(cells, from, d / length, length) == &b;
}

}  // namespace

std::vector<const Node*> RouteSmoother::Smooth(const Node& start, const std::vector<const Node*>& route,
                                               const CellIndex& cells) {
  std::vector<const Node*> out;
  const bool pruned = cells.dense() && route.size() > kPlainTests;
  if (pruned) MarkRoute(route, cells);
  const Node* anchor = &start;
  std::size_t lower = 0;
  while (lower < route.size()) {
    // When no cell passes, the one at the lower bound is taken, so the scan always moves on and
    // the output always ends with the end cell.
    const std::size_t taken = pruned ? FarthestPruned(*anchor, route, lower, cells)
                                     : FarthestOf(*anchor, route, lower, route.size(), cells).value_or(lower);
    out.push_back(route[taken]);
    anchor = route[taken];
    lower = taken + 1;
  }
  return out;
}

std::optional<std::size_t> RouteSmoother::FarthestOf(const Node& anchor, const std::vector<const Node*>& route,
                                                     std::size_t from, std::size_t to, const CellIndex& cells) {
  for (std::size_t i = to; i-- > from;) {
    if (CanDirectMove(cells, anchor, *route[i])) return i;
  }
  return std::nullopt;
}

std::size_t RouteSmoother::FarthestPruned(const Node& anchor, const std::vector<const Node*>& route, std::size_t lower,
                                          const CellIndex& cells) {
  const std::size_t upper = std::max(lower, route.size() - kPlainTests);
  if (std::optional<std::size_t> last = FarthestOf(anchor, route, upper, route.size(), cells)) return *last;
  if (upper == lower) return lower;
  CollectReachable(anchor, lower, upper, cells);
  std::sort(candidates_.begin(), candidates_.end(), std::greater<>());
  for (std::size_t i : candidates_) {
    if (CanDirectMove(cells, anchor, *route[i])) return i;
  }
  return lower;
}

std::uint32_t RouteSmoother::NextMark(std::uint32_t Scratch::*mark, std::uint32_t& counter) {
  if (++counter == 0) {
    for (Scratch& cell : scratch_) cell.*mark = 0;
    counter = 1;
  }
  return counter;
}

void RouteSmoother::MarkRoute(const std::vector<const Node*>& route, const CellIndex& cells) {
  if (scratch_.size() != cells.Area()) scratch_.assign(cells.Area(), Scratch{});
  const std::uint32_t mark = NextMark(&Scratch::route, routeMark_);
  suffixBoxes_.resize(route.size());
  Box box{route.back()->x(), route.back()->x(), route.back()->y(), route.back()->y()};
  for (std::size_t i = route.size(); i-- > 0;) {
    const Node& node = *route[i];
    Scratch& cell = scratch_[cells.Offset(node.x(), node.y())];
    cell.index = static_cast<std::int32_t>(i);
    cell.route = mark;
    box = {std::min<std::int64_t>(box.minX, node.x()), std::max<std::int64_t>(box.maxX, node.x()),
           std::min<std::int64_t>(box.minY, node.y()), std::max<std::int64_t>(box.maxY, node.y())};
    suffixBoxes_[i] = box;
  }
}

void RouteSmoother::Consider(const Scratch& cell, std::size_t lower, std::size_t upper) {
  if (cell.route != routeMark_) return;
  const auto index = static_cast<std::size_t>(cell.index);
  if (index >= lower && index < upper) candidates_.push_back(index);
}

// A walk that reaches cell b from the anchor a passes every cell between them: along a row or a
// column every cell in turn; on a slant a chain of cells, each one step on from the last toward
// b's quadrant (the samples move by less than a cell, monotonically), every one passable with
// both cells on the side the walk comes from passable too. So b is reachable only through such a
// chain inside the box spanned by a and b, which the searches below follow. Every cell looked at
// lies in the dense index (the box's cells are loaded ones, their sides in its border).
void RouteSmoother::CollectReachable(const Node& anchor, std::size_t lower, std::size_t upper,
                                     const CellIndex& cells) {
  candidates_.clear();
  const std::int64_t ax = anchor.x(), ay = anchor.y();
  Box box = suffixBoxes_[lower];
  box = {std::min(box.minX, ax), std::max(box.maxX, ax), std::min(box.minY, ay), std::max(box.maxY, ay)};
  const std::size_t origin = cells.Offset(ax, ay);
  constexpr int kAxes[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const auto& axis : kAxes) {
    const std::ptrdiff_t step = cells.NeighbourStep(axis[0], axis[1]);
    std::size_t slot = origin + step;
    for (std::int64_t x = ax + axis[0], y = ay + axis[1]; box.Contains(x, y) && cells.PassableAt(slot);
         x += axis[0], y += axis[1], slot += step) {
      Consider(scratch_[slot], lower, upper);
    }
  }
  constexpr int kQuadrants[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  for (const auto& quadrant : kQuadrants) {
    const int qx = quadrant[0], qy = quadrant[1];
    const std::uint32_t mark = NextMark(&Scratch::reach, reachMark_);
    const int moves[3][2] = {{qx, 0}, {0, qy}, {qx, qy}};
    const std::ptrdiff_t backX = cells.NeighbourStep(-qx, 0), backY = cells.NeighbourStep(0, -qy);
    stack_.assign(1, Reached{ax, ay, origin});
    while (!stack_.empty()) {
      const Reached cell = stack_.back();
      stack_.pop_back();
      for (const auto& move : moves) {
        const std::int64_t x = cell.x + move[0], y = cell.y + move[1];
        if (!box.Contains(x, y)) continue;
        const std::size_t slot = cell.slot + cells.NeighbourStep(move[0], move[1]);
        Scratch& seen = scratch_[slot];
        if (seen.reach == mark) continue;
        seen.reach = mark;
        if (!cells.PassableAt(slot) || !cells.PassableAt(slot + backX) || !cells.PassableAt(slot + backY)) continue;
        stack_.push_back(Reached{x, y, slot});
        if (x != ax && y != ay) Consider(seen, lower, upper);
      }
    }
  }
}

}  // namespace kova
