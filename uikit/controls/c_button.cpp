/*
 * Turns pointer events and frame updates into calls of the button's handlers. A press sets a down
 * tag, Update counts frames while it is set, and a release or click clears it. One eligibility
 * test gates the press, release and click handlers. The label colour and the marks are put back on
 * every release, even a refused one, so a button disabled while held does not keep its pressed
 * look.
 */
#include "uikit/controls/c_button.h"

#include <algorithm>
#include <cmath>

#include "uikit/agent/kova_ui_agent.h"
#include "uikit/controls/c_button_effect.h"
#include "uikit/util/kova_ui_util.h"
#include "uikit/util/live_object.h"
#include "uikit/util/math_util.h"
#include "uikit/util/rect_size.h"

namespace kova {

using platform::PointerEventData;
using platform::Vector2;

void CButton::Awake() {
  // With the gray effect off, the label's authored colour replaces the field as the one to return
  // to.
  if (label && !isCanSetGray) labelNormalColor = label->color();
  Button::Awake();
  // Held off until Start applies _openButtonEffect, so a choice made before Start counts.
  if (auto* effect = GetComponent<CButtonEffect>()) effect->SetEnabled(false);
  _frameCount = 0;
  _frameAdd = static_cast<float>(longClickThreshold);
}

void CButton::Start() {
  Button::Start();
  SetOpenButtonEffect(_openButtonEffect);
  if (label) label->SetRaycastTarget(false);
  if (icon) icon->SetRaycastTarget(false);
  if (redTip) redTip->SetRaycastTarget(false);
}

void CButton::SetIsEnabled(bool value) {
  // The flag starts true, so a first call with true changes nothing.
  if (value == _isEnabled) return;
  _isEnabled = value;
  SetInteractable(value);
  SetOpenButtonEffect(value);
  if (label) label->SetColor(value ? labelNormalColor : labelDisableColor);
  if (disableMark) disableMark->SetActive(!value);
  if (isCanSetGray) KovaUIUtil::SetGray(gameObject(), !value, true);
}

void CButton::SetOpenButtonEffect(bool value) {
  _openButtonEffect = value;
  if (value) {
    KovaUIUtil::AddButtonEffect(gameObject());
  } else if (auto* effect = GetComponent<CButtonEffect>()) {
    effect->SetEnabled(false);
  }
}

const std::string& CButton::Text() const { return Live(label.Get(), "label")->text(); }
void CButton::SetText(const std::string& value) { Live(label.Get(), "label")->SetText(value); }

platform::RectTransform* CButton::SelfTransform() {
  if (!_selfTransform) _selfTransform = GetComponent<platform::RectTransform>();
  return _selfTransform.Get();
}

Vector2 CButton::Size() { return SelfTransform()->rect().size(); }

void CButton::SetSize(const Vector2& value) {
  if (value == Size()) return;
  SetSizeWithCurrentAnchors(SelfTransform(), value);
}

void CButton::ShowRedTip(bool value) {
  if (redTip && redTip->gameObject()->activeSelf() != value) redTip->gameObject()->SetActive(value);
}

bool CButton::CanReceiveEvent(const PointerEventData& eventData) const {
  if (KovaUIUtil::IsMultiTouch() || eventData.button() != platform::InputButton::Left || !IsActive()) return false;
  return IsInteractable();
}

void CButton::ShowMarks(bool pressed) {
  if (normaleMark) normaleMark->SetActive(!pressed);
  if (pressedMark) pressedMark->SetActive(pressed);
}

void CButton::OnPointerDown(PointerEventData& eventData) {
  Button::OnPointerDown(eventData);
  if (!CanReceiveEvent(eventData)) return;
  _pointDownTag = true;
  _isFirstLongClick = true;
  if (_onDown) _onDown(eventData);
  if (label) label->SetColor(labelPressedColor);
  ShowMarks(true);
}

void CButton::OnPointerUp(PointerEventData& eventData) {
  Button::OnPointerUp(eventData);
  _pointDownTag = false;
  _isFirstLongClick = false;
  // Frame count and repeat interval start over, so the next press waits the full threshold again.
  _frameCount = 0;
  _frameAdd = static_cast<float>(longClickThreshold);
  if (_onUp && CanReceiveEvent(eventData)) _onUp(eventData);
  if (label) label->SetColor(_isEnabled ? labelNormalColor : labelDisableColor);
  ShowMarks(false);
}

void CButton::OnPointerExit(PointerEventData& eventData) {
  Button::OnPointerExit(eventData);
  if (_onPointExit) _onPointExit(platform::Value());
}

void CButton::OnPointerClick(PointerEventData& eventData) {
  Button::OnPointerClick(eventData);
  _pointDownTag = false;
  _isFirstLongClick = false;
  if (!clickSound.empty()) KovaUIAgent::PlaySound(clickSound);
  if (!CanReceiveEvent(eventData)) return;
  if (_onClick) {
    if (clickTimeProtect == 0) {
      _onClick(eventData);
    } else {
      const std::int64_t now = MathUtil::GetTime();
      // With a cool-down of 3 and the last accepted click at second 100, a click at 102 is refused
      // and reports 1 second left; one at 103 passes. A refused click does not restart the wait. A
      // last time of 0 lies so far back that the next click passes.
      const std::int64_t since = now - _lastClickTime;
      if (since < clickTimeProtect) {
        if (_timeProtectCallBack) _timeProtectCallBack(platform::Value(clickTimeProtect - since));
      } else {
        _lastClickTime = now;
        _onClick(eventData);
      }
    }
  }
  // Stands outside the cool-down, so a second click can report a double click even when its single
  // click was held back.
  if (eventData.clickCount() == 2 && _onDoubleClick) _onDoubleClick(eventData);
}

void CButton::Update() {
  if (!_pointDownTag) return;
  _frameCount += 1;
  if (_frameCount <= longClickThreshold) return;
  if (_isFirstLongClick) {
    _isFirstLongClick = false;
    if (_onFirstLongClick) _onFirstLongClick(platform::Value());
  }
  // The interval shrinks by one each frame, and a repeat fires when it divides the frame count.
  // With a threshold of 30, frame 40 has interval 20 and fires; the next are 45, 48, 50, 54 and
  // 55, then every fifth frame. The floor of 5 also keeps the divisor from reaching zero.
  _frameAdd = std::max(_frameAdd - 1, 5.0f);
  const auto interval = static_cast<std::int32_t>(std::lround(_frameAdd));
  if (_frameCount % interval == 0 && _onLongClick) _onLongClick(platform::Value());
}

void CButton::OnDestroy() {
  Button::OnDestroy();
  _timeProtectCallBack = nullptr;
  _onDown = _onUp = _onClick = _onDoubleClick = nullptr;
  _onPointExit = _onLongClick = _onFirstLongClick = nullptr;
  KovaUIAgent::Dispose(this);
}

}  // namespace kova
