/*
 * Turns presses and drags on a track into a value from 0 to 1, and places the handle by writing
 * its anchors as shares of the track. A pointer position becomes a place in the track's rect, then
 * a value that passes through SetValue to Set, which snaps, redraws and then notifies. A drag
 * counts only after a press on the handle has recorded the grab.
 */
#include "platform/ui/selectables/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/rect_transform_utility.h"

namespace kova::platform {

void Scrollbar::SetSize(float size) {
  if (std::isnan(size)) return;
  size_ = std::clamp(size, 0.0f, 1.0f);
  UpdateVisuals();
}

void Scrollbar::SetDirection(Direction direction) {
  direction_ = direction;
  UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* rect) {
  handleRect_ = rect;
  UpdateVisuals();
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  // Cleared before the checks, so a press that is refused or lands beside the handle also ends an
  // earlier grab.
  draggingHandle_ = false;
  RectTransform* handle = handleRect_.Get();
  float place = 0;
  if (eventData.button() != InputButton::Left || !IsInteractable() || handle == nullptr || !PlaceOnTrack(eventData, place)) return;
  const Rect track = Track()->rect();
  const float length = axis() == 0 ? track.width : track.height;
  const float start = axis() == 0 ? track.x : track.y;
  // On a track 200 long from -100, value 0.5 and size 0.2 put the handle from -20 to 20; a press
  // at 15 stores a grab offset of 15.
  const float low = start + HandleStart() * length;
  const float high = low + size_ * length;
  if (place >= low && place <= high) {
    grabOffset_ = place - (low + high) / 2;
    draggingHandle_ = true;
    return;
  }
  // In a reversed direction the value grows towards the low edge, so a press past the high edge
  // lowers it.
  const bool towardsEnd = (place > high) != reversed();
  SetValue(value_ + (towardsEnd ? size_ : -size_));
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.SetUseDragThreshold(false); }

void Scrollbar::OnDrag(PointerEventData& eventData) {
  float place = 0;
  if (!draggingHandle_ || eventData.button() != InputButton::Left || !IsInteractable() || !PlaceOnTrack(eventData, place)) return;
  const Rect track = Track()->rect();
  const float length = axis() == 0 ? track.width : track.height;
  const float start = axis() == 0 ? track.x : track.y;
  const float room = length * (1 - size_);
  if (room <= 0) return;
  // The handle's new low edge over the room it can travel. In OnPointerDown's example, dragging
  // from 15 to 55 gives (55 - 15 - 20 + 100) / 160 = 0.75. Snap clamps what falls outside 0 to 1.
  const float share = (place - grabOffset_ - size_ * length / 2 - start) / room;
  SetValue(reversed() ? 1 - share : share);
}

void Scrollbar::SetNumberOfSteps(int steps) {
  if (steps == numberOfSteps_) return;
  numberOfSteps_ = std::max(steps, 0);
  Set(value_, true);
}

void Scrollbar::Set(float value, bool notify) {
  if (std::isnan(value)) return;
  const float snapped = Snap(value);
  // Compared after snapping, so a drag within one step neither redraws nor notifies.
  if (snapped == value_) return;
  value_ = snapped;
  UpdateVisuals();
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

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect_.Get();
  if (handle == nullptr) return;
  const float low = HandleStart();
  Vector2 anchorMin = handle->anchorMin();
  Vector2 anchorMax = handle->anchorMax();
  (axis() == 0 ? anchorMin.x : anchorMin.y) = low;
  (axis() == 0 ? anchorMax.x : anchorMax.y) = low + size_;
  handle->SetAnchorMin(anchorMin);
  handle->SetAnchorMax(anchorMax);
}

float Scrollbar::HandleStart() const {
  // Scaled by the free share, so value 1 ends the handle exactly at the track's end: size 0.2
  // gives a low edge of 0.8.
  const float travel = value_ * (1 - size_);
  return reversed() ? 1 - travel - size_ : travel;
}

RectTransform* Scrollbar::Track() const {
  RectTransform* handle = handleRect_.Get();
  return handle != nullptr ? dynamic_cast<RectTransform*>(handle->parent()) : nullptr;
}

bool Scrollbar::PlaceOnTrack(const PointerEventData& eventData, float& place) const {
  RectTransform* track = Track();
  Vector2 local;
  if (track == nullptr ||
      !RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, eventData.position(), eventData.pressEventCamera(), local)) {
    return false;
  }
  place = axis() == 0 ? local.x : local.y;
  return true;
}

int Scrollbar::axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }

bool Scrollbar::reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

}  // namespace kova::platform
