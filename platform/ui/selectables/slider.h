// Slider: a value between minValue and maxValue (0 to 1 by default) set by pressing along
// its track or dragging. onValueChanged fires synchronously on every real change of the
// value, from the user or the setter; a value outside the range is clamped (rounded to an
// integer with wholeNumbers) before it is compared, and a NaN is ignored.
// The look: the fill rect's anchors run from the start of its parent to the value's place,
// the handle rect's anchors sit at that place. A press on the handle keeps the grabbed point
// under the pointer; a press elsewhere on the handle's parent jumps the value there (the
// fill's parent serves when there is no handle). The drag starts with the first movement.
// Main thread.
#pragma once

#include "platform/ui/events/ui_event.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectables/selectable.h"

namespace kova::platform {

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  float minValue() const { return minValue_; }
  // A new bound clamps the value again (reporting a change).
  void SetMinValue(float value);
  float maxValue() const { return maxValue_; }
  void SetMaxValue(float value);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);

  float value() const { return value_; }
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  // The value's place in the range, 0 at minValue and 1 at maxValue (0 for an empty range).
  float normalizedValue() const;
  void SetNormalizedValue(float value);

  Direction direction() const { return direction_; }
  void SetDirection(Direction direction);

  RectTransform* fillRect() const { return fillRect_.Get(); }
  void SetFillRect(RectTransform* rect);
  RectTransform* handleRect() const { return handleRect_.Get(); }
  void SetHandleRect(RectTransform* rect);

  UIEvent<float>& onValueChanged() { return onValueChanged_; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

 private:
  void Set(float value, bool notify);
  float Clamp(float value) const;
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& eventData);
  int axis() const;
  bool reversed() const;

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
  Direction direction_ = Direction::LeftToRight;
  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
  Vector2 grabOffset_;  // the pointer's place on the handle, from its centre
  UIEvent<float> onValueChanged_;
};

}  // namespace kova::platform
