/*
 * Carries one world ray down a transform hierarchy to meet rect planes in local space, and
 * provides the screen-box scan that spares most rects that work. MeetRectPlane asks In for the ray
 * in the rect's space, which recurses through InParentOf up to the root and keeps each ancestor's
 * ray on the way back. The kept rays are not renewed when a transform moves, so a LocalRays must
 * not outlive the cast it was made for. ScreenBoxAround and NextBoxHolding are independent of that
 * state.
 */
#include "platform/ui/raycast/local_rays.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>

#include "platform/ui/rect_transform.h"

namespace kova::platform::detail {
namespace {

// From the parent's space into the child's: the inverse of translate, rotate, scale.
Ray IntoChild(const Ray& ray, const Transform& child) {
  // Undone in reverse order: translation first, then rotation, then scale. The direction takes no
  // translation.
  const Quaternion& rotation = child.localRotation();
  const Vector3& s = child.localScale();
  Vector3 o = ray.origin - child.localPosition();
  Vector3 d = ray.direction;
  if (rotation != Quaternion::Identity()) {
    const Quaternion inverse = rotation.Inverse();
    o = inverse * o;
    d = inverse * d;
  }
  if (s == Vector3::One()) return {o, d};
  // The direction is not normalised again, which keeps the parameter in world distance. With scale
  // z 2, origin z -100 and direction z 1 become -50 and 0.5, and z = 0 is still reached at 100.
  return {{o.x / s.x, o.y / s.y, o.z / s.z}, {d.x / s.x, d.y / s.y, d.z / s.z}};
}

}  // namespace

Ray LocalRays::In(const Transform& t) { return IntoChild(InParentOf(t), t); }

// The reference returned is to world_ or to lastParentRay_, and the latter is overwritten by a
// later call for another parent, so it must be used or copied before then.
const Ray& LocalRays::InParentOf(const Transform& t) {
  const Transform* parent = t.parent();
  if (parent == nullptr) return world_;
  if (parent == lastParent_) return lastParentRay_;
  auto found = inSpaceOf_.find(parent);
  if (found == inSpaceOf_.end()) found = inSpaceOf_.emplace(parent, IntoChild(InParentOf(*parent), *parent)).first;
  // Set after the recursion above, which leaves an ancestor in these two fields.
  lastParent_ = parent;
  lastParentRay_ = found->second;
  return lastParentRay_;
}

bool LocalRays::MeetRectPlane(const RectTransform& rect, bool lineThrough, Vector2& local, float& distance) {
  const Ray ray = In(rect);
  // Written as a negated greater-than so that a NaN direction is refused along with a nearly
  // parallel one.
  if (!(std::fabs(ray.direction.z) > 1e-9f)) return false;
  const float t = -ray.origin.z / ray.direction.z;
  if (!lineThrough && t < 0) return false;
  local = {ray.origin.x + ray.direction.x * t, ray.origin.y + ray.direction.y * t};
  distance = t;
  return true;
}

Rect ScreenBoxAround(const RectTransform& rect) {
  // Large enough to hold screen points, yet twice it still fits a float, so the right edge x +
  // width comes out as 1e30 and not infinity.
  constexpr float kEverywhere = 1e30f;
  const Rect local = rect.rect();
  const Matrix4x4 toWorld = rect.localToWorldMatrix();
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const Vector2 corner : {Vector2{local.xMin(), local.yMin()}, Vector2{local.xMin(), local.yMax()},
                               Vector2{local.xMax(), local.yMax()}, Vector2{local.xMax(), local.yMin()}}) {
    const Vector3 p = toWorld.MultiplyPoint3x4({corner.x, corner.y, 0});
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {-kEverywhere, -kEverywhere, 2 * kEverywhere, 2 * kEverywhere};
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  // The margin grows with the coordinates because float rounding does: with a largest coordinate
  // of 1920 it is 0.5 + 0.192 = 0.692.
  const float margin = 0.5f + 1e-4f * std::max({std::fabs(x0), std::fabs(y0), std::fabs(x1), std::fabs(y1)});
  return {x0 - margin, y0 - margin, x1 - x0 + 2 * margin, y1 - y0 + 2 * margin};
}

namespace {

bool BoxHolds(const Rect& box, Vector2 p) {
  return (p.x >= box.x) & (p.x < box.x + box.width) & (p.y >= box.y) & (p.y < box.y + box.height);
}

#if defined(__SSE2__)
// BoxHolds on one register: (x, y, width, height) plus (0, 0, x, y) gives the four edges, and the
// point (x, y, x, y) must lie on or past the first two and short of the last two.
bool BoxHolds(const Rect& box, __m128 point) {
  static_assert(sizeof(Rect) == 4 * sizeof(float));
  const __m128 v = _mm_loadu_ps(&box.x);
  const __m128 edges = _mm_add_ps(v, _mm_movelh_ps(_mm_setzero_ps(), v));
  const int past = _mm_movemask_ps(_mm_cmpge_ps(point, edges));
  const int short_ = _mm_movemask_ps(_mm_cmplt_ps(point, edges));
  // Bits 0 and 1 come from the lower edges, bits 2 and 3 from the upper ones; 15 means all four
  // hold. A NaN fails its compares and so the box.
  return ((past & 3) | (short_ & 12)) == 15;
}
#endif

}  // namespace

std::size_t NextBoxHolding(const std::vector<Rect>& boxes, std::size_t from, Vector2 p) {
  const Rect* box = boxes.data();
  const std::size_t count = boxes.size();
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128 point = _mm_setr_ps(p.x, p.y, p.x, p.y);
#else
  const Vector2 point = p;
#endif
  // Stops at the group that holds a match without saying which box it was. From 0 with the match
  // at 6, it breaks at i = 4 and the loop below tests 4, 5 and 6.
  for (; i + 4 <= count; i += 4) {
    if (BoxHolds(box[i], point) | BoxHolds(box[i + 1], point) | BoxHolds(box[i + 2], point) |
        BoxHolds(box[i + 3], point)) {
      break;
    }
  }
  // Also covers the last one to three boxes that do not fill a group. A start at or past the end
  // falls through to count.
  for (; i < count; ++i) {
    if (BoxHolds(box[i], p)) return i;
  }
  return count;
}

}  // namespace kova::platform::detail
