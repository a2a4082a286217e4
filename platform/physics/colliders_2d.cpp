/*
 * Finds the enabled 2D collider under a world point. OverlapPoint brings the point into the
 * object's own plane and takes off the offset, then each shape's ContainsLocal decides.
 * Physics2D::PointCast asks the colliders one by one and stops at the first that holds the point.
 */
#include "platform/physics/colliders_2d.h"

#include <cmath>

#include "platform/physics/enabled_list.h"

namespace kova::platform {

namespace {

EnabledList<Collider2D>& enabledColliders() {
  static EnabledList<Collider2D> colliders;
  return colliders;
}

}  // namespace

Transform* RaycastHit2D::transform() const { return collider != nullptr ? collider->transform() : nullptr; }

bool Collider2D::OverlapPoint(const Vector2& point) const {
  const Vector3 local = transform()->worldToLocalMatrix().MultiplyPoint3x4({point.x, point.y, 0});
  return ContainsLocal(Vector2{local.x, local.y} - offset);
}

std::vector<Collider2D*> Collider2D::allColliders() { return enabledColliders().Live(); }

void Collider2D::OnEnable() { enabledColliders().Add(this); }

void Collider2D::OnDisable() { enabledColliders().Remove(this); }

bool BoxCollider2D::ContainsLocal(const Vector2& local) const {
  return std::fabs(local.x) <= size.x * 0.5f && std::fabs(local.y) <= size.y * 0.5f;
}

bool CircleCollider2D::ContainsLocal(const Vector2& local) const { return local.Magnitude() <= radius; }

// Counts the edges crossed by a line going right from the point; an odd count means inside. For
// the square (0,0), (2,0), (2,2), (0,2) and the point (1,1), only the edge at x = 2 counts, so it
// is inside.
bool PolygonCollider2D::ContainsLocal(const Vector2& local) const {
  if (points.size() < 3) return false;
  bool inside = false;
  for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Vector2& a = points[i];
    const Vector2& b = points[j];
    // A horizontal edge fails the first test, so the division never meets equal heights.
    if ((a.y > local.y) != (b.y > local.y) && local.x < (b.x - a.x) * (local.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

RaycastHit2D Physics2D::PointCast(const Vector2& point, int layerMask) {
  const std::vector<Collider2D*> colliders = Collider2D::allColliders();
  // Walks backwards so that the collider enabled last wins where several overlap.
  for (auto it = colliders.rbegin(); it != colliders.rend(); ++it) {
    Collider2D* collider = *it;
    if ((layerMask & (1 << (collider->gameObject()->layer() & 31))) == 0) continue;
    if (collider->OverlapPoint(point)) return {collider, point, {}, 0};
  }
  return {};
}

}  // namespace kova::platform
