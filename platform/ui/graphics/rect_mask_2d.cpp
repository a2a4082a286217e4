/*
 * Supplies the rectangle of a rect mask and answers ray cast checks against it. The mask registers
 * with UiRuntime while enabled; no clipping is done here. canvasRect carries the rect's corners
 * into the root canvas's space, where BoxInSpace reduces them to an axis-aligned box.
 */
#include "platform/ui/graphics/rect_mask_2d.h"

#include <algorithm>
#include <limits>

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/ui_runtime.h"

namespace kova::platform {

Rect detail::BoxInSpace(const Rect& local, const Matrix4x4& toSpace) {
  const Vector3 corners[4] = {{local.xMin(), local.yMin(), 0},
                              {local.xMin(), local.yMax(), 0},
                              {local.xMax(), local.yMax(), 0},
                              {local.xMax(), local.yMin(), 0}};
  // The inverted extremes let the first corner set both bounds. All four corners are needed
  // because rotation can make any of them the outermost: a 100 by 100 rect turned by 45 degrees
  // gives a box about 141 wide and high.
  Vector2 lo = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 hi = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (const Vector3& corner : corners) {
    const Vector3 p = toSpace.MultiplyPoint3x4(corner);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

RectTransform* RectMask2D::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Rect RectMask2D::canvasRect() const {
  const RectTransform* rect = rectTransform();
  if (rect == nullptr) return {};
  Canvas* canvas = nullptr;
  // Finds the nearest active canvas, starting with the mask's own object.
  for (const Transform* t = transform(); t != nullptr && canvas == nullptr; t = t->parent()) {
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c != nullptr && c->IsActive()) canvas = c;
  }
  if (canvas == nullptr) return rect->rect();
  // Applied right to left: local to world, then world to the root canvas.
  const Matrix4x4 toCanvas = canvas->rootCanvas()->transform()->worldToLocalMatrix() * rect->localToWorldMatrix();
  return detail::BoxInSpace(rect->rect(), toCanvas);
}

bool RectMask2D::IsRaycastLocationValid(const Vector2& screenPoint, Camera* eventCamera) {
  const RectTransform* rect = rectTransform();
  // An inactive mask lets every point through.
  if (!IsActive() || rect == nullptr) return true;
  return RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, eventCamera);
}

void RectMask2D::Awake() {
  if (rectTransform() == nullptr) gameObject()->AddComponent<RectTransform>();
}

void RectMask2D::OnEnable() { detail::UiRuntime::Get().AddRectMask(*this); }

void RectMask2D::OnDisable() {
  // Find may return null, in which case there is no list to leave; OnEnable uses Get instead.
  if (detail::UiRuntime* runtime = detail::UiRuntime::Find()) runtime->RemoveRectMask(*this);
}

}  // namespace kova::platform
