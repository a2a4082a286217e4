/*
 * Casts rays against the enabled 3D colliders. Enabling and disabling a collider keeps a shared
 * list up to date, and Physics::Raycast runs through that list, asks each shape for its entry
 * point and keeps the nearest. Boxes are tested in their own space, spheres in world space, and
 * both report world-space results with the distance along the ray.
 */
#include "platform/physics/colliders.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/enabled_list.h"

namespace kova::platform {

namespace {

EnabledList<Collider>& enabledColliders() {
  // Built on first use, so it does not depend on the order in which static objects are
  // initialised.
  static EnabledList<Collider> colliders;
  return colliders;
}

}  // namespace

Transform* RaycastHit::transform() const { return collider != nullptr ? collider->transform() : nullptr; }

std::vector<Collider*> Collider::allColliders() { return enabledColliders().Live(); }

void Collider::OnEnable() { enabledColliders().Add(this); }

void Collider::OnDisable() { enabledColliders().Remove(this); }

// Cuts the ray with the box's three pairs of faces; it is inside between the latest entry and the
// earliest exit. For a unit box at the origin and a ray from (0, 0, -5) along +z, z gives 4.5 and
// 5.5, so it enters at 4.5 with normal (0, 0, -1).
bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  // In the box's own space the ray is o + t d with the same t as in the world.
  const Matrix4x4 toLocal = transform()->worldToLocalMatrix();
  const Vector3 o = toLocal.MultiplyPoint3x4(ray.origin) - center;
  const Vector3 d = toLocal.MultiplyVector(ray.direction);
  const Vector3 half = size * 0.5f;
  const float origin[3] = {o.x, o.y, o.z}, direction[3] = {d.x, d.y, d.z}, extent[3] = {half.x, half.y, half.z};
  float enter = -std::numeric_limits<float>::infinity(), leave = std::numeric_limits<float>::infinity();
  int axis = 0;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these faces never crosses them, so it either misses outright or leaves the
    // range as it is; dividing by zero is avoided.
    if (direction[i] == 0) {
      if (std::fabs(origin[i]) > extent[i]) return false;
      continue;
    }
    float t0 = (-extent[i] - origin[i]) / direction[i];
    float t1 = (extent[i] - origin[i]) / direction[i];
    // Taken before the swap: a ray moving up the axis enters through the low face, whose normal
    // points down the axis.
    const float faceSign = t0 < t1 ? -1.0f : 1.0f;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      axis = i;
      sign = faceSign;
    }
    leave = std::min(leave, t1);
  }
  // A negative entry means that the ray starts inside the box or that the box lies behind it.
  if (enter > leave || enter < 0 || enter > maxDistance) return false;
  Vector3 normal;
  (axis == 0 ? normal.x : axis == 1 ? normal.y : normal.z) = sign;
  hit = {const_cast<BoxCollider*>(this), ray.GetPoint(enter),
         transform()->localToWorldMatrix().MultiplyVector(normal).Normalized(), enter};
  return true;
}

bool SphereCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  const Vector3 scale = transform()->lossyScale();
  // The absolute values keep a mirrored object's radius positive: radius 0.5 with scale (1, -3, 2)
  // gives 1.5.
  const float r = radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  const Vector3 c = transform()->localToWorldMatrix().MultiplyPoint3x4(center);
  const Vector3 m = ray.origin - c;
  const float b = Vector3::Dot(m, ray.direction);
  const float q = Vector3::Dot(m, m) - r * r;
  if (q >= 0 && b > 0) return false;  // outside and pointing away
  // Solves t² + 2bt + q = 0, which holds for a direction of length 1. From 5 away with radius 0.5,
  // b is -5 and q 24.75, so the root is 0.5 and t 4.5.
  const float discriminant = b * b - q;
  if (discriminant < 0) return false;
  const float t = -b - std::sqrt(discriminant);
  if (t < 0 || t > maxDistance) return false;  // starts inside, or too far
  const Vector3 point = ray.GetPoint(t);
  hit = {const_cast<SphereCollider*>(this), point, (point - c).Normalized(), t};
  return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  hit = {};
  bool struck = false;
  for (Collider* collider : Collider::allColliders()) {
    if ((layerMask & (1 << (collider->gameObject()->layer() & 31))) == 0) continue;
    RaycastHit candidate;
    // The best distance so far becomes the next limit, and the strict comparison lets the collider
    // enabled first win a tie.
    if (collider->Raycast(ray, candidate, struck ? hit.distance : maxDistance) && (!struck || candidate.distance < hit.distance)) {
      hit = candidate;
      struck = true;
    }
  }
  return struck;
}

}  // namespace kova::platform
