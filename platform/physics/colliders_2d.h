// The 2D physics scene's shapes: box, circle and polygon colliders on scene objects, in the
// object's own x-y plane (its transform applies; z is ignored), and the point cast that finds
// the shape under a world point. Only enabled colliders on active objects count. Main thread.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace kova::platform {

class Collider2D;

// What a cast found: the collider (null for none) and the point; a point cast has distance 0.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;
  Vector2 normal;
  float distance = 0;
  Transform* transform() const;
};

class Collider2D : public Behaviour {
 public:
  Vector2 offset;
  // Whether the world point lies inside the shape (edges included).
  bool OverlapPoint(const Vector2& point) const;
  // Enabled colliders on active objects, in the order they were enabled.
  static std::vector<Collider2D*> allColliders();

 protected:
  // The test in the shape's own plane, offset applied.
  virtual bool ContainsLocal(const Vector2& local) const = 0;
  void OnEnable() override;
  void OnDisable() override;
};

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size = {1, 1};

 protected:
  bool ContainsLocal(const Vector2& local) const override;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

 protected:
  bool ContainsLocal(const Vector2& local) const override;
};

// A simple polygon by its corners in order (either winding); fewer than three holds nothing.
class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vector2> points;

 protected:
  bool ContainsLocal(const Vector2& local) const override;
};

class Physics2D {
 public:
  // The collider holding the point on the layers of the mask, the last enabled one first when
  // several overlap; an empty hit when none. (The cast with a zero direction.)
  static RaycastHit2D PointCast(const Vector2& point, int layerMask = -1);
};

}  // namespace kova::platform
