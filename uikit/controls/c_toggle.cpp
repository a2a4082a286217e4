/*
 * Switches between two looks by tweening knob positions and graphic alphas. SetIsOn and SetSelect
 * both store the new state before DoStateTween picks the animation from it; they differ in the
 * handler call and the duration. Awake has to run first, because the tweens aim at the width and
 * knob positions it records.
 */
#include "uikit/controls/c_toggle.h"

#include "platform/tween.h"
#include "uikit/util/kova_ui_util.h"
#include "uikit/util/live_object.h"

namespace kova {

using platform::Ease;

void CToggle::Awake() {
  const platform::Vector2 size = GetComponent<platform::RectTransform>()->rect().size();
  _width = size.x;
  _height = size.y;
  // With pivot x at 1, a knob's local x is that of its right edge: for a width of 120, DoOnTween
  // slides offFront's right edge to x 60.
  Live(offFront.Get(), "offFront")->rectTransform()->SetPivot({1, 0.5f});
  Live(onFront.Get(), "onFront")->rectTransform()->SetPivot({1, 0.5f});
  _offSrcPosition = offFront->transform()->localPosition();
  _onSrcPosition = onFront->transform()->localPosition();
}

void CToggle::SetIsOn(bool value) {
  if (value == _isOn) return;
  _isOn = value;
  // The state is already stored, so a handler that sets the same value again returns at once, and
  // the tween follows whatever state the handler leaves.
  if (_changeFunc) _changeFunc(value);
  DoStateTween();
}

void CToggle::SetSelect(bool isOn) {
  if (isOn == _isOn) return;
  _isOn = isOn;
  const float kept = duration;
  duration = 0;
  DoStateTween();
  duration = kept;
}

void CToggle::OnPointerClick(platform::PointerEventData& /*eventData*/) {
  if (!KovaUIUtil::IsMultiTouch()) SetIsOn(!_isOn);
}

void CToggle::DoStateTween() {
  if (_isOn) {
    DoOnTween();
  } else {
    DoOffTween();
  }
}

void CToggle::DoOnTween() {
  // Older tweens are completed first, so that two never drive the same knob.
  DoKill();
  platform::TweenLocalPositionX(offFront->transform(), _width * 0.5f, duration).SetEase(Ease::OutSine);
  platform::TweenAlpha(offFront.Get(), 0, duration);
  platform::TweenAlpha(Live(offBg.Get(), "offBg"), 0, duration);
  onFront->transform()->SetLocalPosition(_onSrcPosition);
  platform::TweenAlpha(onFront.Get(), 1, duration * 0.8f).SetEase(Ease::InQuad);
}

void CToggle::DoOffTween() {
  DoKill();
  onFront->transform()->SetLocalPosition(_onSrcPosition);
  platform::TweenLocalPositionX(onFront->transform(), _offSrcPosition.x, duration).SetEase(Ease::OutSine);
  platform::TweenAlpha(onFront.Get(), 0, duration * 0.7f);
  platform::TweenAlpha(Live(offBg.Get(), "offBg"), 1, duration);
  offFront->transform()->SetLocalPosition(_offSrcPosition);
  platform::TweenAlpha(offFront.Get(), 1, duration * 0.8f).SetEase(Ease::OutSine);
}

void CToggle::DoKill() {
  for (platform::Graphic* g : {onFront.Get(), offFront.Get()}) {
    if (g == nullptr) continue;
    platform::Tweens::KillByTarget(g->rectTransform(), true);
    platform::Tweens::KillByTarget(g, true);
  }
  if (offBg) platform::Tweens::KillByTarget(offBg.Get(), true);
}

}  // namespace kova
