#include "platform/ui/selectables/scrollbar.h"

#include <algorithm>
#include <cmath>

namespace kova::platform {

void Scrollbar::SetSize(float size) {
  if (!std::isnan(size)) size_ = std::clamp(size, 0.0f, 1.0f);
}

void Scrollbar::SetNumberOfSteps(int steps) {
  if (steps == numberOfSteps_) return;
  numberOfSteps_ = std::max(steps, 0);
  Set(value_, true);
}

void Scrollbar::Set(float value, bool notify) {
  if (std::isnan(value)) return;
  const float snapped = Snap(value);
  if (snapped == value_) return;
  value_ = snapped;
  if (notify) onValueChanged_.Invoke(value_);
}

float Scrollbar::Snap(float value) const {
  value = std::clamp(value, 0.0f, 1.0f);
  if (numberOfSteps_ > 1) {
    const float intervals = static_cast<float>(numberOfSteps_ - 1);
    value = std::round(value * intervals) / intervals;
  }
  return value;
}

}  // namespace kova::platform
