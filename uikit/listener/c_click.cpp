/*
 * Turns pointer events and frame time into press, release, click and long-press callbacks. A press
 * sets _isDown and restarts _longTime, Update reads both to time the long press, and EndPress,
 * reached from release and disable, stops it.
 */
#include "uikit/listener/c_click.h"

#include "uikit/agent/kova_ui_agent.h"
#include "uikit/util/kova_ui_util.h"

namespace kova::KovaUI::Script::Core {

void CClick::OnPointerDown(platform::PointerEventData& eventData) {
  if (KovaUIUtil::IsMultiTouch()) return;
  _isDown = true;
  _longTime = 0;
  if (_onDown) _onDown(eventData);
}

void CClick::OnPointerUp(platform::PointerEventData& eventData) {
  EndPress();
  if (KovaUIUtil::IsMultiTouch()) return;
  if (_onUp) _onUp(eventData);
}

void CClick::OnPointerClick(platform::PointerEventData& eventData) {
  if (KovaUIUtil::IsMultiTouch()) return;
  if (!clickSound.empty()) KovaUIAgent::PlaySound(clickSound);
  // Read once: a click handler that changes the record must not make one click a double one too.
  const int clicks = eventData.clickCount();
  if (_onClick && clicks == 1) _onClick(eventData);
  if (_onDoubleClick && clicks == 2) _onDoubleClick(eventData);
}

void CClick::Update() {
  const auto frameTime = static_cast<float>(platform::Time::deltaTime());
  _longTime += frameTime;
  if (_longTime <= longTrigerTime || !_isDown) return;
  // The first long press returns before the repeat timer advances, so one frame cannot fire both
  // callbacks.
  if (!_isFirst) {
    _isFirst = true;
    if (_onFirstLongClick) _onFirstLongClick(platform::Value());
    return;
  }
  _updateTime += frameTime;
  if (_updateTime >= longUpdateTime) {
    // Set to zero rather than reduced by the interval, so overshoot is dropped: with frames of
    // 0.04 s a repeat comes every third frame, 0.12 s apart.
    _updateTime = 0;
    if (_onLongClick) _onLongClick(platform::Value());
  }
}

void CClick::OnDisable() { EndPress(); }

void CClick::OnDestroy() {
  KovaUIAgent::Dispose(this);
  _onClick = nullptr;
  _onDoubleClick = nullptr;
  _onLongClick = nullptr;
  _onFirstLongClick = nullptr;
  _onDown = nullptr;
  _onUp = nullptr;
}

void CClick::EndPress() {
  _isFirst = false;
  _isDown = false;
}

}  // namespace kova::KovaUI::Script::Core
