// The rect transform: a transform that also places a rectangle relative to its parent's
// rectangle by anchors, pivot, anchored position and size delta. Added with
// GameObject::AddComponent<RectTransform>(), which replaces the object's Transform. Main thread.
// A value that is not finite (NaN, infinity) is refused: the old value stays and the engine
// console gets one warning per refused call, so layout and tween steps never stop on one.
//
// The rules (all in the parent's local space; a parent that is no RectTransform counts as a
// rectangle of size zero at its origin):
//   anchor rectangle  A.min = P.min + anchorMin * P.size,  A.max = P.min + anchorMax * P.size
//   size              anchor rectangle's size + sizeDelta (anchors apart: the rect stretches)
//   rect (own space)  x = -pivot.x * size.x,  y = -pivot.y * size.y,  width, height = size
//   localPosition.xy  A.min + (A.max - A.min) * pivot + anchoredPosition  (z is its own)
//   offsetMin         anchoredPosition - sizeDelta * pivot        (lower-left corner from A.min)
//   offsetMax         anchoredPosition + sizeDelta * (1 - pivot)  (upper-right corner from A.max)
// The anchored values are the truth: when the parent's rect changes, the local position and
// (with stretched anchors) the size follow; writing the local or world position rewrites the
// anchored position; SetParent(parent, false) keeps the anchored values, so a rect keeps its
// layout in its new parent, and SetParent(parent, true) keeps the world position.
//
// Worked example: a parent rect of 400 x 300 with pivot (0.5, 0.5) is (-200, -150, 400, 300).
// A child with anchors (0, 0) to (1, 0) (stretched along the bottom edge), pivot (0, 1),
// sizeDelta (-20, 50) and anchoredPosition (10, 60) has A = (-200, -150) to (200, -150), size
// (380, 50), rect (0, -50, 380, 50), localPosition (-190, -90), offsetMin (10, 10) and offsetMax
// (-10, 60): 10 in from the parent's left and right edges, its bottom 10 and its top 60 above
// the parent's bottom. SetSizeWithCurrentAnchors(Horizontal, 300) then sets sizeDelta.x to
// 300 - 400 = -100, and the width is exactly 300 however wide the parent is.
#pragma once

#include <array>
#include <initializer_list>

#include "platform/engine.h"
#include "platform/math.h"

namespace kova::platform {

class Canvas;

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  RectTransform() = default;

  const Vector2& anchorMin() const { return anchorMin_; }
  void SetAnchorMin(const Vector2& anchor);
  const Vector2& anchorMax() const { return anchorMax_; }
  void SetAnchorMax(const Vector2& anchor);
  const Vector2& anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(const Vector2& position);
  // The anchored position with the local position's z.
  Vector3 anchoredPosition3D() const { return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z}; }
  void SetAnchoredPosition3D(const Vector3& position);
  const Vector2& sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(const Vector2& size);
  // Moving the pivot keeps the anchored position, so the rectangle moves around it.
  const Vector2& pivot() const { return pivot_; }
  void SetPivot(const Vector2& pivot);
  // Setting an offset moves that corner only: the opposite corner stays where it is.
  Vector2 offsetMin() const;
  void SetOffsetMin(const Vector2& offset);
  Vector2 offsetMax() const;
  void SetOffsetMax(const Vector2& offset);

  // In the object's own space, the pivot at (0, 0).
  const Rect& rect() const { return rect_; }
  // The rect's corners: bottom-left, top-left, top-right, bottom-right (z 0), in local space and
  // through the object's whole transform chain into world space.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;
  // Makes the size on one axis `size` by changing sizeDelta only, so it is exact whatever the
  // anchors stretch over.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

 protected:
  void OnTransformParentChanged() override;
  // Children added, removed or reordered: the UI's drawing order changed.
  void OnTransformChildrenChanged() override;
  void OnLocalPositionChanged() override;
  void OnTransformReplaced() override;

 private:
  friend class Canvas;
  // A root canvas sets its whole rectangle at once (one update of the rects below).
  void Drive(const Vector2& anchor, const Vector2& pivot, const Vector2& sizeDelta, const Vector2& anchoredPosition);
  // False, with the warning, when one of `values` is not finite.
  bool Accept(const char* what, std::initializer_list<float> values) const;
  Rect ParentRect() const;
  // Recomputes the rect and the local position from the anchored values; when the rect
  // changed, the rects below follow and then the UI behaviours here hear of it.
  void Refresh();
  void WriteLocalPosition(const Vector3& position);

  Vector2 anchorMin_ = {0.5f, 0.5f};
  Vector2 anchorMax_ = {0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_ = {100, 100};
  Vector2 pivot_ = {0.5f, 0.5f};
  Rect rect_;
  Vector3 acceptedLocal_;     // the local position last written or accepted
  bool writingLocal_ = false;  // the local position is being written from the anchored values
};

}  // namespace kova::platform
