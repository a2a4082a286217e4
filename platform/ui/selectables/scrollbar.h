// Scrollbar: a value from 0 to 1 shown by a handle whose length is `size` (the visible share
// of what it scrolls) of its parent's, the track. With two or more steps the value snaps to
// step / (steps - 1). onValueChanged fires synchronously on every real change; NaN is ignored.
// Dragging the handle keeps the grabbed point under the pointer, from the first movement; a
// press on the track beside the handle moves the value by one handle length towards the
// press (once per press). Main thread.
#pragma once

#include "platform/ui/events/ui_event.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectables/selectable.h"

namespace kova::platform {

class Scrollbar : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  float value() const { return value_; }
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  float size() const { return size_; }  // 0 to 1
  void SetSize(float size);
  // 0 or 1: continuous.
  int numberOfSteps() const { return numberOfSteps_; }
  void SetNumberOfSteps(int steps);

  Direction direction() const { return direction_; }
  void SetDirection(Direction direction);

  RectTransform* handleRect() const { return handleRect_.Get(); }
  void SetHandleRect(RectTransform* rect);

  UIEvent<float>& onValueChanged() { return onValueChanged_; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

 private:
  void Set(float value, bool notify);
  float Snap(float value) const;
  void UpdateVisuals();
  // The handle's low edge as a share of the track's length.
  float HandleStart() const;
  RectTransform* Track() const;
  // The pointer's place along the axis in the track's rect; false when it cannot be found.
  bool PlaceOnTrack(const PointerEventData& eventData, float& place) const;
  int axis() const;
  bool reversed() const;

  float value_ = 0;
  float size_ = 0.2f;
  int numberOfSteps_ = 0;
  Direction direction_ = Direction::LeftToRight;
  Ref<RectTransform> handleRect_;
  float grabOffset_ = 0;  // the pointer's place on the handle, from its centre, along the axis
  bool draggingHandle_ = false;
  UIEvent<float> onValueChanged_;
};

}  // namespace kova::platform
