// Scrollbar: a value from 0 to 1 shown by a handle whose length is `size` (the visible share
// of what it scrolls); dragging the handle or pressing the track moves the value. With two or
// more steps the value snaps to step / (steps - 1). onValueChanged fires synchronously on
// every real change; NaN is ignored. Main thread.
#pragma once

#include "platform/ui/events/ui_event.h"
#include "platform/ui/selectables/selectable.h"

namespace kova::platform {

class Scrollbar : public Selectable {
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
  void SetDirection(Direction direction) { direction_ = direction; }

  UIEvent<float>& onValueChanged() { return onValueChanged_; }

 private:
  void Set(float value, bool notify);
  float Snap(float value) const;

  float value_ = 0;
  float size_ = 0.2f;
  int numberOfSteps_ = 0;
  Direction direction_ = Direction::LeftToRight;
  UIEvent<float> onValueChanged_;
};

}  // namespace kova::platform
