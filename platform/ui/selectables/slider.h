// Slider: a value between minValue and maxValue (0 to 1 by default) set by dragging its
// handle or pressing along its track. onValueChanged fires synchronously on every real
// change of the value, from the user or the setter; a value outside the range is clamped
// (rounded to an integer with wholeNumbers) before it is compared, and a NaN is ignored.
// Main thread.
#pragma once

#include "platform/ui/events/ui_event.h"
#include "platform/ui/selectables/selectable.h"

namespace kova::platform {

class Slider : public Selectable {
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
  void SetDirection(Direction direction) { direction_ = direction; }

  UIEvent<float>& onValueChanged() { return onValueChanged_; }

 private:
  void Set(float value, bool notify);
  float Clamp(float value) const;

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
  Direction direction_ = Direction::LeftToRight;
  UIEvent<float> onValueChanged_;
};

}  // namespace kova::platform
