#include "platform/ui/selectables/slider.h"

#include <algorithm>
#include <cmath>

namespace kova::platform {

void Slider::SetMinValue(float value) {
  if (std::isnan(value) || value == minValue_) return;
  minValue_ = value;
  Set(value_, true);
}

void Slider::SetMaxValue(float value) {
  if (std::isnan(value) || value == maxValue_) return;
  maxValue_ = value;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
  if (whole == wholeNumbers_) return;
  wholeNumbers_ = whole;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  if (minValue_ == maxValue_) return 0;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) {
  if (std::isnan(value)) return;
  SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(value, 0.0f, 1.0f));
}

void Slider::Set(float value, bool notify) {
  if (std::isnan(value)) return;
  const float clamped = Clamp(value);
  if (clamped == value_) return;
  value_ = clamped;
  if (notify) onValueChanged_.Invoke(value_);
}

float Slider::Clamp(float value) const {
  const float low = std::min(minValue_, maxValue_);
  const float high = std::max(minValue_, maxValue_);
  value = std::clamp(value, low, high);
  return wholeNumbers_ ? std::round(value) : value;
}

}  // namespace kova::platform
