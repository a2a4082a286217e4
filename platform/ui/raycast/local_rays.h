// Inside the UI layer: one ray carried into the local spaces of many transforms for one ray
// cast, each transform's worked out once from its parent's, so that testing a thousand rects
// under one canvas costs one small step per rect instead of a matrix chain each.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/math.h"

namespace kova::platform {
class RectTransform;
class Transform;
}

namespace kova::platform::detail {

class LocalRays {
 public:
  explicit LocalRays(const Ray& world) : world_(world) {}

  // The ray in `t`'s local space; its parameter is the world distance along the ray. Kept for
  // the parents asked for on the way, not for `t` itself: rects are mostly leaves.
  Ray In(const Transform& t);
  // Where the ray meets the rect's plane, in its local space, and how far along the ray;
  // false when the ray runs parallel to it, or meets it behind its origin unless
  // `lineThrough` (a screen-space-overlay ray, which is a line through the screen point).
  bool MeetRectPlane(const RectTransform& rect, bool lineThrough, Vector2& local, float& distance);

 private:
  const Ray& InParentOf(const Transform& t);

  Ray world_;
  std::unordered_map<const Transform*, Ray> inSpaceOf_;
  // Siblings come in runs: the last parent asked for, without a look-up.
  const Transform* lastParent_ = nullptr;
  Ray lastParentRay_;
};

// The box on the screen plane (x, y) around the rect's world corners, widened well past any
// rounding: a line along the screen's axis through a point outside it cannot meet the rect
// inside its bounds. Everything when the corners are not finite.
Rect ScreenBoxAround(const RectTransform& rect);

// The first box from `from` on that holds `p` as Rect::Contains does; boxes.size() when none.
// The boxes are tested four at a time with every compare made, so a scan over many boxes,
// nearly all of which leave the point out, takes one well-predicted branch per four.
std::size_t NextBoxHolding(const std::vector<Rect>& boxes, std::size_t from, Vector2 p);

}  // namespace kova::platform::detail
