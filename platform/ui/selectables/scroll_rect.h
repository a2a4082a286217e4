// ScrollRect, the scroll view: a content rect that the user moves inside a viewport rect by
// dragging, the scroll wheel or its scroll bars. Main thread; positions are the content's
// anchored position, sizes are in the viewport's space (the content's parent's in the usual
// set-up of scroll view, viewport, content).
//
// Bounds: the view is the viewport's rect; the content is the box around the content rect's
// corners seen from the viewport. A content smaller than the view along an axis counts as
// the view's size there, placed by its pivot (a top-left pivot keeps it at the top left).
// Movement, per axis that scrolls (the other axis never moves):
// - Unrestricted: anywhere. Clamped: never past an edge. Elastic: a drag past an edge moves
//   the content less and less the farther it goes (it never gets a whole view past it), and
//   once released it is pulled back by a critically damped spring that takes about
//   `elasticity` seconds and comes to rest exactly on the edge.
// - Inertia: after a drag the content goes on at the drag's speed, which falls to
//   decelerationRate of itself in each second of unscaled time; below 1 unit a second it stops.
// - The steps run in LateUpdate on the frame's unscaled time (Time::unscaledDeltaTime).
// Normalized position: per axis, 0 when the content's left (bottom) edge is at the view's
// left (bottom) edge, 1 when its right (top) edge is at the view's right (top) edge; outside
// [0, 1] while pulled past an edge. A content that fits the view answers 0, or 1 when it sits
// past the view's low edge.
// onValueChanged(normalizedPosition) fires in LateUpdate of every frame in which the content
// moved or the view's or the content's bounds changed since the last time, however it moved.
// The bounds are read as the rects stand when asked: a content size that a layout controller
// changes takes effect in the render step, so to scroll by the new size within the same frame
// rebuild the content's layout first (LayoutRebuilder::ForceRebuildLayoutImmediate).
// The drag steps, the wheel step, LateUpdate, StopMovement and SetContentAnchoredPosition are
// virtual so that derived views can change or extend them.
#pragma once

#include <cstdint>

#include "platform/math.h"
#include "platform/ui/events/event_handlers.h"
#include "platform/ui/events/ui_event.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_behaviour.h"

namespace kova::platform {

class Scrollbar;

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  RectTransform* content() const { return content_.Get(); }
  void SetContent(RectTransform* content) { content_ = content; }
  // Null: the scroll view's own rect.
  RectTransform* viewport() const { return viewport_.Get(); }
  void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
  RectTransform* viewRect() const;

  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool horizontal) { horizontal_ = horizontal; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool vertical) { vertical_ = vertical; }
  MovementType movementType() const { return movementType_; }
  void SetMovementType(MovementType type) { movementType_ = type; }
  float elasticity() const { return elasticity_; }  // seconds; 0.1 by default
  void SetElasticity(float seconds) { elasticity_ = seconds; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool inertia) { inertia_ = inertia; }
  float decelerationRate() const { return decelerationRate_; }  // 0.135 by default
  void SetDecelerationRate(float rate) { decelerationRate_ = rate; }
  // Units the content moves per unit of scroll-wheel turn.
  float scrollSensitivity() const { return scrollSensitivity_; }
  void SetScrollSensitivity(float sensitivity) { scrollSensitivity_ = sensitivity; }

  // A scroll bar shows the normalized position and the visible share of the content, and
  // moving it moves the content.
  Scrollbar* horizontalScrollbar() const;
  void SetHorizontalScrollbar(Scrollbar* scrollbar);
  Scrollbar* verticalScrollbar() const;
  void SetVerticalScrollbar(Scrollbar* scrollbar);

  // Units a second, in the content's anchored position.
  const Vector2& velocity() const { return velocity_; }
  void SetVelocity(const Vector2& velocity) { velocity_ = velocity; }
  virtual void StopMovement() { velocity_ = {}; }

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  // Moves the content at once, stopping the movement along that axis.
  void SetNormalizedPosition(const Vector2& position);
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

  UIEvent<Vector2>& onValueChanged() { return onValueChanged_; }

  // Moves the content to `position`, along the axes that scroll.
  virtual void SetContentAnchoredPosition(const Vector2& position);

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  // A wheel turn up moves the content down (towards its top); a one-axis view takes the
  // larger of the two turns.
  void OnScroll(PointerEventData& eventData) override;

  bool dragging() const { return dragging_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Elastic pull-back, inertia, the drag's velocity, the scroll bars and onValueChanged.
  void LateUpdate() override;

  // The view's and the content's bounds, in the view's space, as the steps above use them.
  void UpdateBounds();
  const Bounds& viewBounds() const { return viewBounds_; }
  const Bounds& contentBounds() const { return contentBounds_; }
  // What the content must move by, after moving by `delta`, to stand inside the view (zero
  // when unrestricted).
  Vector2 CalculateOffset(const Vector2& delta) const;

 private:
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(float value, int axis);
  void UpdateScrollbars(const Vector2& offset);
  void ListenTo(Scrollbar* scrollbar, int axis);

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  float scrollSensitivity_ = 1;
  Ref<Scrollbar> scrollbars_[2];
  UIListenerId scrollbarListeners_[2] = {0, 0};

  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStartLocalCursor_;
  Vector2 contentStartPosition_;
  Bounds viewBounds_;
  Bounds contentBounds_;
  // What the bounds were worked out from: they stand until the scene's placement count moves
  // (rect sizes, anchors, transforms, parents, activity all move it) or the view, the content
  // or the content's pivot (which a rect of size zero takes without moving the count) change.
  std::uint64_t boundsPlacement_ = 0;
  const RectTransform* boundsView_ = nullptr;
  const RectTransform* boundsContent_ = nullptr;
  Vector2 boundsPivot_;
  Bounds prevViewBounds_;
  Bounds prevContentBounds_;
  Vector2 prevPosition_;
  UIEvent<Vector2> onValueChanged_;
};

}  // namespace kova::platform
