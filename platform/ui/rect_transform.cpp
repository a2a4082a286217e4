/*
 * Keeps a rectangle and the transform's local position in step with anchored values. Setters check
 * their input, store it and call Refresh, which derives the local position and rect from the
 * parent's rect and passes a changed rect down to the children. The opposite path,
 * OnLocalPositionChanged, turns an outside write of the local position into an anchored position.
 * writingLocal_ separates the two directions, so a derived write is not fed back as an outside
 * one.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "platform/console.h"
#include "platform/ui/ui_behaviour.h"
#include "platform/ui/ui_runtime.h"

namespace kova::platform {
namespace {

bool IsFinite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool IsFinite(const Vector3& v) { return IsFinite(Vector2{v.x, v.y}) && std::isfinite(v.z); }

}  // namespace

void RectTransform::SetAnchorMin(const Vector2& anchor) {
  // The finite check comes first, so a refused value gets its warning; an equal value then ends
  // here and spares the subtree a Refresh.
  if (!Accept("anchorMin", {anchor.x, anchor.y}) || anchor == anchorMin_) return;
  anchorMin_ = anchor;
  Refresh();
}

void RectTransform::SetAnchorMax(const Vector2& anchor) {
  if (!Accept("anchorMax", {anchor.x, anchor.y}) || anchor == anchorMax_) return;
  anchorMax_ = anchor;
  Refresh();
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
  if (!Accept("anchoredPosition", {position.x, position.y}) || position == anchoredPosition_) return;
  anchoredPosition_ = position;
  Refresh();
}

void RectTransform::SetAnchoredPosition3D(const Vector3& position) {
  if (!Accept("anchoredPosition3D", {position.x, position.y, position.z})) return;
  anchoredPosition_ = {position.x, position.y};
  const Vector3 local = localPosition();
  // The z must be in place before Refresh, which works out x and y anew but carries over the z it
  // finds.
  WriteLocalPosition({local.x, local.y, position.z});
  Refresh();
}

void RectTransform::SetSizeDelta(const Vector2& size) {
  if (!Accept("sizeDelta", {size.x, size.y}) || size == sizeDelta_) return;
  sizeDelta_ = size;
  Refresh();
}

void RectTransform::SetPivot(const Vector2& pivot) {
  if (!Accept("pivot", {pivot.x, pivot.y}) || pivot == pivot_) return;
  pivot_ = pivot;
  Refresh();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }

// The move is split between size and position so that offsetMax stays. With sizeDelta (100, 100),
// pivot (0.5, 0.5) and position (0, 0), offsetMin is (-50, -50). Setting (-40, -50) moves by (10,
// 0): sizeDelta becomes (90, 100), position (5, 0), and offsetMax is still (50, 50).
void RectTransform::SetOffsetMin(const Vector2& offset) {
  if (!Accept("offsetMin", {offset.x, offset.y})) return;
  const Vector2 move = offset - offsetMin();
  sizeDelta_ = sizeDelta_ - move;
  anchoredPosition_ = anchoredPosition_ + Vector2::Scale(move, Vector2{1, 1} - pivot_);
  Refresh();
}

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2{1, 1} - pivot_);
}

void RectTransform::SetOffsetMax(const Vector2& offset) {
  if (!Accept("offsetMax", {offset.x, offset.y})) return;
  const Vector2 move = offset - offsetMax();
  sizeDelta_ = sizeDelta_ + move;
  // The mirror of SetOffsetMin: the position takes the pivot's share of the move, not the
  // remainder. In the same example, setting offsetMax to (70, 50) gives width 120 and position x
  // 10, and offsetMin.x stays 10 - 60 = -50.
  anchoredPosition_ = anchoredPosition_ + Vector2::Scale(move, pivot_);
  Refresh();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  return {{{rect_.xMin(), rect_.yMin(), 0},
           {rect_.xMin(), rect_.yMax(), 0},
           {rect_.xMax(), rect_.yMax(), 0},
           {rect_.xMax(), rect_.yMin(), 0}}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  std::array<Vector3, 4> corners = GetLocalCorners();
  const Matrix4x4 toWorld = localToWorldMatrix();
  for (Vector3& corner : corners) corner = toWorld.MultiplyPoint3x4(corner);
  return corners;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  if (!std::isfinite(size)) {
    // Called only for its warning, which then names the width or height the caller gave and not
    // sizeDelta.
    Accept(i == 0 ? "width" : "height", {size});
    return;
  }
  const Rect parent = ParentRect();
  Vector2 delta = sizeDelta_;
  if (i == 0) {
    delta.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
  } else {
    delta.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
  }
  SetSizeDelta(delta);
}

// The anchored values are left alone and applied to the new parent's rect.
void RectTransform::OnTransformParentChanged() { Refresh(); }

void RectTransform::OnTransformChildrenChanged() {
  // Find may give null, and then there is no drawing order to mark.
  if (detail::UiRuntime* runtime = detail::UiRuntime::Find()) runtime->MarkDepthDirty();
}

void RectTransform::OnLocalPositionChanged() {
  // A write from WriteLocalPosition already follows from the anchored values; deriving them back
  // from it would only add rounding.
  if (writingLocal_) return;
  const Vector3 local = localPosition();
  if (!IsFinite(local)) {
    Accept("localPosition", {local.x, local.y, local.z});
    // The transform already holds the bad value by now, so the last accepted position is written
    // back over it.
    WriteLocalPosition(acceptedLocal_);
    return;
  }
  const Rect parent = ParentRect();
  const Vector2 anchorMin = Vector2{parent.x, parent.y} + Vector2::Scale(anchorMin_, parent.size());
  const Vector2 anchorMax = Vector2{parent.x, parent.y} + Vector2::Scale(anchorMax_, parent.size());
  // The same reference point as in Refresh, solved for the anchored position. For the header's
  // example child it is (-200, -150), so moving the child to local (-180, -90) gives
  // anchoredPosition (20, 60). The rect does not depend on position, so no Refresh follows.
  const Vector2 reference = anchorMin + Vector2::Scale(anchorMax - anchorMin, pivot_);
  anchoredPosition_ = Vector2{local.x, local.y} - reference;
  acceptedLocal_ = local;
}

// The order matters: Refresh computes the local position from the anchored one, so running it
// first would move the object to where the default anchored values put it.
void RectTransform::OnTransformReplaced() {
  acceptedLocal_ = localPosition();
  OnLocalPositionChanged();  // the anchored position that keeps the local position
  Refresh();
}

void RectTransform::Drive(const Vector2& anchor, const Vector2& pivot, const Vector2& sizeDelta,
                          const Vector2& anchoredPosition) {
  // Refused as a whole and without a warning: one bad value leaves the four fields as they were.
  if (!IsFinite(anchor) || !IsFinite(pivot) || !IsFinite(sizeDelta) || !IsFinite(anchoredPosition)) return;
  // Both anchors on one point make the anchor rectangle empty, so the size is exactly sizeDelta.
  anchorMin_ = anchorMax_ = anchor;
  pivot_ = pivot;
  sizeDelta_ = sizeDelta;
  anchoredPosition_ = anchoredPosition;
  Refresh();
}

bool RectTransform::Accept(const char* what, std::initializer_list<float> values) const {
  bool finite = true;
  for (float v : values) finite = finite && std::isfinite(v);
  if (finite) return true;
  Console::Warning(fmt::format("RectTransform '{}': ignored a {} that is not finite ({}); the old value is kept", name(),
                               what, fmt::join(values, ", ")));
  return false;
}

// Reads the parent's stored rect and does not recompute it, so a parent must have its new rect
// before its children refresh.
Rect RectTransform::ParentRect() const {
  const auto* parentRect = dynamic_cast<const RectTransform*>(parent());
  return parentRect != nullptr ? parentRect->rect_ : Rect{};
}

void RectTransform::Refresh() {
  if (IsDestroying()) return;
  const Rect parent = ParentRect();
  const Vector2 anchorMin = Vector2{parent.x, parent.y} + Vector2::Scale(anchorMin_, parent.size());
  const Vector2 anchorMax = Vector2{parent.x, parent.y} + Vector2::Scale(anchorMax_, parent.size());
  const Vector2 size = anchorMax - anchorMin + sizeDelta_;
  const Vector2 local = anchorMin + Vector2::Scale(anchorMax - anchorMin, pivot_) + anchoredPosition_;
  // Done before the early return below, because an anchored position can change while the rect
  // stays the same.
  WriteLocalPosition({local.x, local.y, localPosition().z});

  const Rect rect = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  // Children depend on this object's rect and not on its position, so an unchanged rect ends the
  // update here.
  if (rect == rect_) return;
  rect_ = rect;
  detail::MarkPlacementChanged();
  // A copy, because refreshing a child notifies behaviours, which may add, remove or move children
  // during the loop. The parent check below skips a child that has left meanwhile.
  std::vector<Ref<Transform>> children;
  children.reserve(static_cast<std::size_t>(childCount()));
  for (int i = 0; i < childCount(); ++i) children.emplace_back(GetChild(i));
  for (const Ref<Transform>& ref : children) {
    auto* child = dynamic_cast<RectTransform*>(ref.Get());
    if (child != nullptr && child->parent() == this) child->Refresh();
  }
  // Comes after the children, so behaviours here find the rects below already up to date.
  detail::UiNotify::DimensionsChanged(*gameObject());
}

void RectTransform::WriteLocalPosition(const Vector3& position) {
  writingLocal_ = true;
  SetLocalPosition(position);
  writingLocal_ = false;
  // Kept as the value to return to when a later outside write is not finite.
  acceptedLocal_ = position;
}

}  // namespace kova::platform
