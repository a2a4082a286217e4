/*
 * Converts between screen points, world points and rect-local points, and measures the box around
 * a subtree of rects. The screen tests build on each other: a point becomes a ray, the ray meets
 * the rect's plane in world space, that point is taken into local space and then compared with the
 * rect. A failure at the plane passes up as false. The bounds come from a separate recursive walk
 * that gathers corners in the root's space.
 */
#include "platform/ui/rect_transform_utility.h"

#include <cmath>
#include <optional>

#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace kova::platform {
namespace {

constexpr float kOverlayRayStart = -100;

// An inactive object ends the walk for its whole subtree. An active one without a rect adds no
// corners, but its children are still visited.
void AddCorners(const Transform& node, const Matrix4x4& toRoot, std::optional<Bounds>& bounds) {
  if (!node.gameObject()->activeInHierarchy()) return;
  if (const auto* rect = dynamic_cast<const RectTransform*>(&node)) {
    // Applied right to left: the corner goes from the node's space to world space, then into the
    // root's.
    const Matrix4x4 toRootHere = toRoot * rect->localToWorldMatrix();
    for (const Vector3& corner : rect->GetLocalCorners()) {
      const Vector3 p = toRootHere.MultiplyPoint3x4(corner);
      if (bounds) {
        bounds->Encapsulate(p);
      } else {
        // The first corner starts the box. Growing a zero box instead would always pull the root's
        // origin into it.
        bounds = Bounds{p, {}};
      }
    }
  }
  for (int i = 0; i < node.childCount(); ++i) AddCorners(*node.GetChild(i), toRoot, bounds);
}

}  // namespace

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, const Vector2& screenPoint) {
  if (camera != nullptr) return camera->ScreenPointToRay(screenPoint);
  return {{screenPoint.x, screenPoint.y, kOverlayRayStart}, Vector3::Forward()};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
  const Ray ray = ScreenPointToRay(camera, screenPoint);
  const Vector3 normal = rect.rotation() * Vector3::Forward();
  const float facing = Vector3::Dot(ray.direction, normal);
  // Guards the division below; facing is near 0 when the ray runs along the plane.
  if (std::fabs(facing) < 1e-6f) return false;
  // The gap to the plane along its normal, divided by how fast the ray closes it. From z -100
  // along +z to an unrotated rect at z 0 it is 100 / 1 = 100.
  const float distance = Vector3::Dot(rect.position() - ray.origin, normal) / facing;
  // Without a camera the ray is a line through the screen point: any depth meets it.
  if (camera != nullptr && distance < 0) return false;
  worldPoint = ray.GetPoint(distance);
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  const Vector3 local = rect.InverseTransformPoint(world);
  localPoint = {local.x, local.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                                        const Camera* camera) {
  Vector2 local;
  // The order of the two tests matters: local is filled in only when the first succeeds.
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
  if (camera == nullptr) return {worldPoint.x, worldPoint.y};
  const Vector3 screen = camera->WorldToScreenPoint(worldPoint);
  return {screen.x, screen.y};
}

Bounds RectTransformUtility::CalculateRelativeRectTransformBounds(const Transform& root, const Transform& child) {
  std::optional<Bounds> bounds;
  AddCorners(child, root.worldToLocalMatrix(), bounds);
  // Empty when no active rect was met; the zero box returned then looks the same as that of a
  // zero-sized rect at the root's origin.
  return bounds.value_or(Bounds{});
}

Bounds RectTransformUtility::CalculateRelativeRectTransformBounds(const Transform& trans) {
  // With the object as its own root, its position, rotation and scale cancel out, and its own rect
  // enters the box unchanged apart from rounding.
  return CalculateRelativeRectTransformBounds(trans, trans);
}

}  // namespace kova::platform
