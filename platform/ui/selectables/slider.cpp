/*
 * Keeps a number inside a range, turns presses and drags into that number, and mirrors it onto the
 * anchors of the fill and handle rects. The value is written in one place, Set, which clamps,
 * stores, refreshes the look and then raises the event, so a listener already sees the new state.
 * Pointer input reaches it through UpdateDrag, which measures the pointer as a share of the track,
 * and SetNormalizedValue, which maps that share to the range. OnPointerDown leaves the grab offset
 * that later drags subtract.
 */
#include "platform/ui/selectables/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/rect_transform_utility.h"

namespace kova::platform {

void Slider::SetMinValue(float value) {
  if (std::isnan(value) || value == minValue_) return;
  minValue_ = value;
  // Setting the stored value again pulls it into the new range: at 0.2, raising the minimum to 0.5
  // stores and reports 0.5.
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
  // An empty range would divide zero by zero below.
  if (minValue_ == maxValue_) return 0;
  // Works for a range that runs downwards too: min 10, max 0 and value 4 give -6 / -10 = 0.6.
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) {
  if (std::isnan(value)) return;
  SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(value, 0.0f, 1.0f));
}

void Slider::Set(float value, bool notify) {
  if (std::isnan(value)) return;
  const float clamped = Clamp(value);
  // Compared after clamping, so pushing past an end the value already sits at stays silent.
  const bool changed = clamped != value_;
  value_ = clamped;
  UpdateVisuals();  // a new range moves the look even where the value stays
  if (changed && notify) onValueChanged_.Invoke(value_);
}

void Slider::SetDirection(Direction direction) {
  direction_ = direction;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
  fillRect_ = rect;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  handleRect_ = rect;
  UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (eventData.button() != InputButton::Left || !IsInteractable()) return;
  // Cleared on each accepted press, or a press on the track would be shifted by the previous grab.
  grabOffset_ = {};
  RectTransform* handle = handleRect_.Get();
  if (handle != nullptr &&
      RectTransformUtility::RectangleContainsScreenPoint(*handle, eventData.position(), eventData.pressEventCamera())) {
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, eventData.position(), eventData.pressEventCamera(), local)) {
      grabOffset_ = local - handle->rect().center();
    }
    // Pressing the handle alone leaves the value as it is; the drags that follow move it.
    return;
  }
  UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.SetUseDragThreshold(false); }

void Slider::OnDrag(PointerEventData& eventData) {
  if (eventData.button() == InputButton::Left && IsInteractable()) UpdateDrag(eventData);
}

int Slider::axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }

bool Slider::reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

void Slider::UpdateVisuals() {
  const int a = axis();
  // Anchors count from the left or bottom, so reversed directions mirror the share: RightToLeft at
  // 0.25 puts the handle at 0.75 and the fill from 0.75 to 1.
  const float place = reversed() ? 1 - normalizedValue() : normalizedValue();
  // Replaces the coordinate along the slider and leaves the cross-axis anchor as laid out.
  auto withAxis = [a](Vector2 v, float value) {
    (a == 0 ? v.x : v.y) = value;
    return v;
  };
  if (RectTransform* fill = fillRect_.Get()) {
    fill->SetAnchorMin(withAxis(fill->anchorMin(), reversed() ? place : 0));
    fill->SetAnchorMax(withAxis(fill->anchorMax(), reversed() ? 1 : place));
  }
  if (RectTransform* handle = handleRect_.Get()) {
    handle->SetAnchorMin(withAxis(handle->anchorMin(), place));
    handle->SetAnchorMax(withAxis(handle->anchorMax(), place));
  }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
  RectTransform* part = handleRect_.Get() != nullptr ? handleRect_.Get() : fillRect_.Get();
  // A missing parent, or one that is not a RectTransform, gives null and the drag does nothing.
  auto* track = part != nullptr ? dynamic_cast<RectTransform*>(part->parent()) : nullptr;
  if (track == nullptr) return;
  const int a = axis();
  const Rect area = track->rect();
  const float length = a == 0 ? area.width : area.height;
  Vector2 local;
  if (length <= 0 ||
      !RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, eventData.position(), eventData.pressEventCamera(), local)) {
    return;
  }
  // Measures from the track's low corner: with x -100, width 200 and a local x of 50, the share is
  // 150 / 200 = 0.75, or 0.25 when reversed.
  const Vector2 fromStart = local - grabOffset_ - Vector2{area.x, area.y};
  const float share = std::clamp((a == 0 ? fromStart.x : fromStart.y) / length, 0.0f, 1.0f);
  SetNormalizedValue(reversed() ? 1 - share : share);
}

float Slider::Clamp(float value) const {
  // std::clamp needs low <= high, so the bounds are ordered first in case min lies above max.
  const float low = std::min(minValue_, maxValue_);
  const float high = std::max(minValue_, maxValue_);
  value = std::clamp(value, low, high);
  return wholeNumbers_ ? std::round(value) : value;
}

}  // namespace kova::platform
