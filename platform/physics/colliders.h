// The 3D physics scene's shapes: box and sphere colliders on scene objects, in the object's own
// space (its transform's position, rotation and scale apply). Only enabled colliders on active
// objects are struck; a ray that starts inside a shape does not strike it. Main thread.
#pragma once

#include <limits>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace kova::platform {

class Collider;

// Where a ray struck: the collider (null for no hit), the world point, the surface normal and
// the distance along the ray.
struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Transform* transform() const;
};

class Collider : public Behaviour {
 public:
  // The ray's first entry into the shape within maxDistance, into `hit`; false when none.
  virtual bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const = 0;
  // Enabled colliders on active objects, in the order they were enabled.
  static std::vector<Collider*> allColliders();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class BoxCollider : public Collider {
 public:
  Vector3 center;
  Vector3 size = Vector3::One();
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
};

class SphereCollider : public Collider {
 public:
  Vector3 center;
  // Scaled by the largest axis of the object's world scale.
  float radius = 0.5f;
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
};

class Physics {
 public:
  // The nearest collider the ray strikes within maxDistance on the layers of the mask (bit n:
  // layer n); false and an empty hit when none.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = -1);
};

}  // namespace kova::platform
