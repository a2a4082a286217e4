/*
 * Scrolls a content rect by moving its anchored position inside a view. The arithmetic rests on
 * two boxes in the view's local space, cached by UpdateBounds, which has to run before they are
 * read. CalculateOffset turns them into the shift that brings the content back to the view's
 * edges. Input handlers move the content at once; LateUpdate adds spring, inertia and clamping,
 * measures the drag's speed, then updates the scrollbars and fires the change event if something
 * differs from the last frame. Scrollbars act back through SetNormalizedPosition.
 */
#include "platform/ui/selectables/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/scene_changes.h"
#include "platform/engine/time.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/selectables/scrollbar.h"

namespace kova::platform {
namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector3& v, int axis) { return axis == 0 ? v.x : v.y; }
Vector2 XY(const Vector3& v) { return {v.x, v.y}; }

// How far a drag `overStretch` past an edge shows: less and less, never a whole view.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  // For a view of 100, a stretch of 100 shows as about 35 and one of 1000 as about 85.
  const float shown = (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize;
  return overStretch < 0 ? -shown : shown;
}

// A critically damped spring from `current` towards `target` over about `smoothTime`
// seconds, by the usual polynomial approximation of its exponential decay; `velocity` carries
// the spring's speed from frame to frame. It never overshoots the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // The floor keeps the division below finite when the smoothing time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // True once the step has reached or passed the target from the side it started on: going from 0
  // to 10, an output of 10.3 becomes 10 and the speed is dropped.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = 0;
  }
  return output;
}

}  // namespace

// Without a viewport the object's own rect is the view. The result is null if the object has no
// RectTransform either, hence the callers' checks.
RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* viewport = viewport_.Get()) return viewport;
  return dynamic_cast<RectTransform*>(transform());
}

Scrollbar* ScrollRect::horizontalScrollbar() const { return scrollbars_[0].Get(); }
void ScrollRect::SetHorizontalScrollbar(Scrollbar* scrollbar) { ListenTo(scrollbar, 0); }
Scrollbar* ScrollRect::verticalScrollbar() const { return scrollbars_[1].Get(); }
void ScrollRect::SetVerticalScrollbar(Scrollbar* scrollbar) { ListenTo(scrollbar, 1); }

void ScrollRect::ListenTo(Scrollbar* scrollbar, int axis) {
  // The old bar's listener goes first; otherwise a replaced bar would still move the content.
  if (Scrollbar* old = scrollbars_[axis].Get()) old->onValueChanged().RemoveListener(scrollbarListeners_[axis]);
  scrollbars_[axis] = scrollbar;
  scrollbarListeners_[axis] = 0;
  if (scrollbar == nullptr) return;
  scrollbarListeners_[axis] = scrollbar->onValueChanged().AddListener([this, axis](float value) {
    SetNormalizedPosition(value, axis);
  });
  // Brings the new bar up to date now, as LateUpdate writes to the bars only after a change.
  UpdateBounds();
  UpdateScrollbars(CalculateOffset({}));
}

void ScrollRect::SetNormalizedPosition(const Vector2& position) {
  SetNormalizedPosition(position.x, 0);
  SetNormalizedPosition(position.y, 1);
}

void ScrollRect::SetContentAnchoredPosition(const Vector2& position) {
  RectTransform* content = content_.Get();
  if (content == nullptr) return;
  Vector2 target = position;
  // An axis that is switched off keeps its present value, whatever the caller computed.
  if (!horizontal_) target.x = content->anchoredPosition().x;
  if (!vertical_) target.y = content->anchoredPosition().y;
  if (target == content->anchoredPosition()) return;
  content->SetAnchoredPosition(target);
  UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  // The press itself stops a gliding content, even if no drag follows.
  if (eventData.button() == InputButton::Left) velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  RectTransform* view = viewRect();
  if (eventData.button() != InputButton::Left || !IsActive() || content_.Get() == nullptr || view == nullptr) return;
  UpdateBounds();
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position(), eventData.pressEventCamera(), local)) {
    return;
  }
  // The drag is measured from these two starting points, not added up frame by frame, so
  // corrections at the edges do not accumulate. If the pointer could not be converted above, no
  // drag starts and OnDrag ignores the moves.
  pointerStartLocalCursor_ = local;
  contentStartPosition_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  RectTransform* view = viewRect();
  RectTransform* content = content_.Get();
  if (!dragging_ || eventData.button() != InputButton::Left || !IsActive() || content == nullptr || view == nullptr) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position(), eventData.pressEventCamera(), local)) {
    return;
  }
  UpdateBounds();
  Vector2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
  // The cached box belongs to the present position, so the candidate is passed as a difference
  // from it.
  const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  position = position + offset;
  if (movementType_ == MovementType::Elastic) {
    for (int axis = 0; axis < 2; ++axis) {
      // The position now sits on the edge, and the damped stretch is put back. Dragged 30 past the
      // edge of a view of 100, the offset is -30, RubberDelta gives about -14, and subtracting it
      // leaves the content 14 beyond the edge.
      if (At(offset, axis) != 0) At(position, axis) -= RubberDelta(At(offset, axis), At(viewBounds_.size(), axis));
    }
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button() == InputButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
  RectTransform* content = content_.Get();
  if (!IsActive() || content == nullptr) return;
  UpdateBounds();
  Vector2 delta = eventData.scrollDelta();
  delta.y = -delta.y;
  if (vertical_ && !horizontal_) {
    // With one scrolling axis the stronger component drives it, so a sideways wheel can scroll a
    // vertical list: a scroll of (5, 2) moves y by 5 times the sensitivity.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal_ && !vertical_) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content->anchoredPosition() + delta * scrollSensitivity_;
  // Elastic content may pass the edge here; LateUpdate springs it back.
  if (movementType_ == MovementType::Clamped) position = position + CalculateOffset(position - content->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEnable() { UpdateBounds(); }

void ScrollRect::OnDisable() {
  // Otherwise a drag or glide cut off by disabling would go on after enabling.
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  RectTransform* content = content_.Get();
  if (content == nullptr) return;
  UpdateBounds();
  const float dt = static_cast<float>(Time::unscaledDeltaTime());
  Vector2 offset = CalculateOffset({});
  // At rest within the edges there is nothing to do, and a drag sets the position itself.
  if (dt > 0 && !dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
    Vector2 position = content->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      // A reference into the stored velocity: what the spring or the friction does to it carries
      // over to the next frame.
      float& speed = At(velocity_, axis);
      if (movementType_ == MovementType::Elastic && At(offset, axis) != 0) {
        const float from = At(position, axis);
        const float edge = from + At(offset, axis);
        At(position, axis) = SmoothDamp(from, edge, speed, elasticity_, dt);
        // Within a hundredth of a unit and slow: at rest on the edge, not creeping on.
        if (std::fabs(edge - At(position, axis)) < 0.01f && std::fabs(speed) < 1) {
          At(position, axis) = edge;
          speed = 0;
        }
      } else if (inertia_) {
        // Raising the rate to the frame time makes the slowing independent of the frame rate. At a
        // rate of 0.1 a speed of 1000 is 100 after one second, in however many frames.
        speed *= std::pow(decelerationRate_, dt);
        if (std::fabs(speed) < 1) speed = 0;
        At(position, axis) += speed * dt;
      } else {
        speed = 0;
      }
    }
    if (movementType_ == MovementType::Clamped) {
      // Inertia may have carried the content over an edge in this step, so the offset is taken
      // again for the new position.
      offset = CalculateOffset(position - content->anchoredPosition());
      position = position + offset;
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia_ && dt > 0) {
    // Needs the position stored by an earlier frame, so it has to come before that is overwritten
    // below.
    const Vector2 dragVelocity = (content->anchoredPosition() - prevPosition_) / dt;
    // Blends towards the new speed to even out jerky moves: a frame of 0.02 s goes 20% of the way,
    // one of 0.1 s or longer the whole way.
    velocity_ = Vector2::Lerp(velocity_, dragVelocity, std::min(dt * 10, 1.0f));
  }
  // The boxes are compared as well as the position, so resizing the view or content also reaches
  // the bars and listeners.
  if (viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ || content->anchoredPosition() != prevPosition_) {
    UpdateScrollbars(offset);
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    // Stored before the event, so content moved by a listener shows up as a change in the next
    // frame.
    prevPosition_ = content->anchoredPosition();
    onValueChanged_.Invoke(normalizedPosition());
  }
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = viewRect();
  RectTransform* content = content_.Get();
  if (view == nullptr) return;
  const Vector2 pivot = content != nullptr ? content->pivot() : Vector2{};
  // The boxes stay valid while the scene's placement value, the two rects and the pivot are those
  // of the last computation, which makes the repeated calls within a frame cheap.
  if (boundsPlacement_ == detail::sceneChanges.placement && boundsView_ == view && boundsContent_ == content &&
      boundsPivot_ == pivot) {
    return;
  }
  boundsPlacement_ = detail::sceneChanges.placement;
  boundsView_ = view;
  boundsContent_ = content;
  boundsPivot_ = pivot;
  const Rect viewArea = view->rect();
  viewBounds_ = Bounds{{viewArea.center().x, viewArea.center().y, 0}, {viewArea.width / 2, viewArea.height / 2, 0}};
  if (content == nullptr) {
    contentBounds_ = Bounds{};
    return;
  }
  // Corners go from the content's space through the world into the view's, so a scaled or rotated
  // content is measured by the upright box it fills in the view.
  const Matrix4x4 toView = view->worldToLocalMatrix() * content->localToWorldMatrix();
  const auto corners = content->GetLocalCorners();
  Bounds box{toView.MultiplyPoint3x4(corners[0]), {}};
  for (int i = 1; i < 4; ++i) box.Encapsulate(toView.MultiplyPoint3x4(corners[i]));
  // A content smaller than the view counts as the view's size, placed by its pivot.
  Vector3 size = box.size();
  Vector3 center = box.center;
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = At(viewBounds_.size(), axis) - At(size, axis);
    if (excess <= 0) continue;
    // The added size is spread so that the pivot's edge stays put. In a view of 100, a content
    // from -10 to 50 with pivot 1 has an excess of 40; its centre moves from 20 to 0, and the box
    // runs from -50 to 50 with the top still at 50.
    const float pivotShare = At(pivot, axis);
    (axis == 0 ? center.x : center.y) -= excess * (pivotShare - 0.5f);
    (axis == 0 ? size.x : size.y) = At(viewBounds_.size(), axis);
  }
  contentBounds_ = Bounds{center, size * 0.5f};
}

Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
  Vector2 offset;
  if (movementType_ == MovementType::Unrestricted) return offset;
  const Vector2 viewMin = XY(viewBounds_.min()), viewMax = XY(viewBounds_.max());
  // The delta shifts only this copy of the box, so a move can be tried before it is made.
  const Vector2 min = XY(contentBounds_.min()) + delta, max = XY(contentBounds_.max()) + delta;
  if (horizontal_) {
    // For a view from 0 to 100, a content from 20 to 220 gives -20 and one from -150 to 50 gives
    // 50. UpdateBounds makes the box at least as large as the view, so there is no gap at both
    // sides at once.
    if (min.x > viewMin.x) {
      offset.x = viewMin.x - min.x;
    } else if (max.x < viewMax.x) {
      offset.x = viewMax.x - max.x;
    }
  }
  if (vertical_) {
    if (max.y < viewMax.y) {
      offset.y = viewMax.y - max.y;
    } else if (min.y > viewMin.y) {
      offset.y = viewMin.y - min.y;
    }
  }
  return offset;
}

float ScrollRect::NormalizedPosition(int axis) const {
  auto* self = const_cast<ScrollRect*>(this);  // the bounds are a cache of the layout
  self->UpdateBounds();
  const float contentSize = At(contentBounds_.size(), axis);
  const float viewSize = At(viewBounds_.size(), axis);
  const float contentMin = At(contentBounds_.min(), axis);
  const float viewMin = At(viewBounds_.min(), axis);
  // Nothing is hidden, and the division below would be by zero or a negative size, so the answer
  // is one end or the other.
  if (contentSize <= viewSize) return viewMin > contentMin ? 1.0f : 0.0f;
  // 0 means the left or lower ends meet, 1 the right or upper ones. With a content of 300, a view
  // of 100 and the content's minimum 50 below the view's, the result is 50 / 200 = 0.25.
  return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* content = content_.Get();
  // A NaN would pass the distance test below and spoil the content's position.
  if (content == nullptr || std::isnan(value)) return;
  UpdateBounds();
  const float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
  // The inverse of NormalizedPosition: with 200 hidden and the view's minimum at -50, a value of
  // 0.5 wants the content's minimum at -150.
  const float wantedMin = At(viewBounds_.min(), axis) - value * hidden;
  const float move = wantedMin - At(contentBounds_.min(), axis);
  if (std::fabs(move) <= 0.01f) return;
  Vector2 position = content->anchoredPosition();
  At(position, axis) += move;
  content->SetAnchoredPosition(position);
  // Speed left from before the jump would carry the content away from the position just set.
  At(velocity_, axis) = 0;
  UpdateBounds();
}

void ScrollRect::UpdateScrollbars(const Vector2& offset) {
  for (int axis = 0; axis < 2; ++axis) {
    Scrollbar* bar = scrollbars_[axis].Get();
    if (bar == nullptr) continue;
    const float contentSize = At(contentBounds_.size(), axis);
    const float viewSize = At(viewBounds_.size(), axis);
    // The handle shows the visible share: 100 of 400 gives 0.25, and 20 beyond the edge shrinks it
    // to 0.2. An empty content fills the bar and avoids dividing by zero.
    bar->SetSize(contentSize > 0 ? std::clamp((viewSize - std::fabs(At(offset, axis))) / contentSize, 0.0f, 1.0f) : 1.0f);
    // Set without notifying, as the bar's listener would call SetNormalizedPosition, which can
    // move the content and stop its glide.
    bar->SetValueWithoutNotify(NormalizedPosition(axis));
  }
}

}  // namespace kova::platform
