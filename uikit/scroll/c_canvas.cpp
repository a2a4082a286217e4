/*
 * Turns each scroll request into either an immediate position write or a tween, once StopMovement
 * has ended whatever was running. Edge scrolls meet in ScrollToNormalized and act on the view's
 * normalized position, while Scroll and ScrollTo act on the content's anchored position. Position
 * changes come back through OnValueChanged, which compares each axis with its remembered value to
 * raise edge events. LateUpdate separately derives one alpha for both scroll bars from the current
 * velocity.
 */
#include "uikit/scroll/c_canvas.h"

#include <algorithm>
#include <cmath>

#include "uikit/util/kova_ui_util.h"

namespace kova {

using platform::Tween;
using platform::Tweens;
using platform::Vector2;

void CCanvas::ScrollToLeft(bool anim, Callback callback) { ScrollToNormalized(0, 0, anim, std::move(callback)); }
void CCanvas::ScrollToRight(bool anim, Callback callback) { ScrollToNormalized(0, 1, anim, std::move(callback)); }
void CCanvas::ScrollToTop(bool anim, Callback callback) { ScrollToNormalized(1, 1, anim, std::move(callback)); }
void CCanvas::ScrollToBottom(bool anim, Callback callback) { ScrollToNormalized(1, 0, anim, std::move(callback)); }

void CCanvas::ScrollToNormalized(int axis, float value, bool anim, Callback callback) {
  StopMovement();
  if (anim) {
    Tween tween = axis == 0 ? platform::TweenHorizontalNormalizedPosition(this, value, easeTime)
                            : platform::TweenVerticalNormalizedPosition(this, value, easeTime);
    tween.SetEase(ease).SetSnapping(false);
    if (callback) tween.SetOnComplete(std::move(callback));
    return;
  }
  if (axis == 0) {
    SetHorizontalNormalizedPosition(value);
  } else {
    SetVerticalNormalizedPosition(value);
  }
  // Without animation the callback runs before this call returns, so a caller must be ready for it
  // by then.
  if (callback) callback();
}

void CCanvas::Scroll(const Vector2& delta, bool anim, Callback callback) {
  StopMovement();
  // With the content at y 100 and a delta of y 30, the target is y 70. Without content the target
  // is the negated delta alone.
  const Vector2 target = content() != nullptr ? content()->anchoredPosition() - delta : -delta;
  ScrollTo(target, anim, std::move(callback));
}

void CCanvas::ScrollTo(const Vector2& newPos, bool anim, Callback callback) {
  StopMovement();
  Vector2 target = newPos;
  // Clamped before the tween is built, so an animated scroll ends exactly on the limit instead of
  // running past it.
  if (movementType() != MovementType::Unrestricted) target = ClampPosition(target);
  // A view without content takes the immediate path even when animation is asked for, so its
  // callback still runs.
  if (anim && content() != nullptr) {
    Tween tween = platform::TweenAnchoredPosition(content(), target, easeTime, false);
    tween.SetEase(ease);
    if (callback) tween.SetOnComplete(std::move(callback));
    return;
  }
  SetContentAnchoredPosition(target);
  if (callback) callback();
}

void CCanvas::StopMovement() {
  ScrollRect::StopMovement();
  if (content() != nullptr) Tweens::KillByTarget(content());
  // An edge scroll's tween moves this view, not the content: two animated scrolls never fight.
  Tweens::KillByTarget(this);
}

// The content hangs from the top-left corner, so it scrolls right by a negative x and down by a
// positive y. With a 400 by 300 viewport and 400 by 1000 bounds, x is held at 0 and y within 0 to
// 700: (−50, 900) becomes (0, 700). The absolute differences keep each lower limit at or below its
// upper one, as std::clamp requires.
Vector2 CCanvas::ClampPosition(const Vector2& pos) {
  // While the content is marked as changed this measures again, so children added since the last
  // update count towards the limits.
  const platform::Vector3 b = GetBounds().size();
  const Vector2 v = viewRect() != nullptr ? viewRect()->rect().size() : Vector2();
  const float xRange = std::fabs(v.x - b.x);
  const float yRange = std::fabs(v.y - b.y);
  return {std::clamp(pos.x, -xRange, 0.0f), std::clamp(pos.y, 0.0f, yRange)};
}

void CCanvas::Clear() {
  if (content() != nullptr) {
    for (int i = content()->childCount() - 1; i >= 0; --i) {
      platform::GameObject* child = content()->GetChild(i)->gameObject();
      // Destroy waits for the end of the frame; deactivating hides the child at once.
      child->SetActive(false);
      platform::Object::Destroy(child);
    }
  }
  ContentChanged(false);
}

void CCanvas::ClearTopChild(bool needResetContent) {
  if (content() == nullptr || content()->childCount() == 0) return;
  platform::GameObject* top = content()->GetChild(0)->gameObject();
  top->SetActive(false);
  platform::Object::Destroy(top);
  // When false, the content is not marked here and keeps its measured size until another change
  // marks it.
  if (needResetContent) ContentChanged(false);
}

void CCanvas::OnPositionBound(bool isEnter) {
  if (_onPositionBound) _onPositionBound(isEnter);
}

void CCanvas::OnDrag(platform::PointerEventData& eventData) {
  ScrollRect::OnDrag(eventData);
  if (_onDragCallBack) _onDragCallBack(platform::Value());
}

void CCanvas::OnValueChanged(const Vector2& value) {
  if (_onPositionChange) _onPositionChange(value);
  // Overshoot is clamped away first: 1.1 followed by 1.05 is 1 both times, so a bounce beyond the
  // edge raises no further event.
  if (horizontal()) TestEdge(std::clamp(value.x, 0.0f, 1.0f), _hPreValue);
  if (vertical()) TestEdge(std::clamp(value.y, 0.0f, 1.0f), _vPreValue);
}

// Going from 0.5 to 0 reports an edge reached, and from 0 to 0.2 an edge left. A jump from 0 to 1
// reports only the arrival, since that test comes first. The remembered values start at −1, so a
// first value of 0.5 reports an edge left, a first 1 reports one reached and a first 0 reports
// nothing.
void CCanvas::TestEdge(float current, float& previous) {
  if (current == previous) return;
  if ((current <= 0 && previous > 0) || (current >= 1 && previous < 1)) {
    OnPositionBound(true);
  } else if ((current > 0 && previous <= 0) || (current < 1 && previous >= 1)) {
    OnPositionBound(false);
  }
  previous = current;
}

void CCanvas::LateUpdate() {
  ScrollRect::LateUpdate();
  platform::Scrollbar* bars[] = {horizontalScrollbar(), verticalScrollbar()};
  if (!autoAlphaScrollBar || (bars[0] == nullptr && bars[1] == nullptr)) return;
  const Vector2& speed = velocity();
  if (std::fabs(speed.x) > 0.01f || std::fabs(speed.y) > 0.01f) {
    _tempAlpha = 1;
  } else {
    // The step counts frames, not seconds: from 1 the bars need 34 frames to reach 0.
    _tempAlpha = std::max(0.0f, _tempAlpha - 0.03f);
  }
  for (platform::Scrollbar* bar : bars) {
    if (bar != nullptr) KovaUIUtil::SetGroupAlpha(bar->gameObject(), _tempAlpha);
  }
}

void CCanvas::OnDestroy() {
  CContainer::OnDestroy();
  // Ends tweens still aimed at the view or its content, so none of their completion callbacks runs
  // after the teardown.
  StopMovement();
  _onPositionChange = nullptr;
  _onPositionBound = nullptr;
}

}  // namespace kova
