/*
 * Tweens the object's scale on press and release, always as a multiple of the scale recorded in
 * Awake, so repeated presses do not add up.
 */
#include "uikit/controls/c_button_effect.h"

#include "uikit/agent/kova_ui_agent.h"

namespace kova {

void CButtonEffect::Awake() { orginScale = transform()->localScale(); }

void CButtonEffect::OnPointerDown(platform::PointerEventData& eventData) {
  if (eventData.button() != platform::InputButton::Left) return;
  ScaleTo(pressDownScale, pressDownTime, pressDownEase);
}

void CButtonEffect::OnPointerUp(platform::PointerEventData& eventData) {
  if (eventData.button() != platform::InputButton::Left) return;
  ScaleTo(pressUpScale, pressUpTime, pressUpEase);
}

void CButtonEffect::ScaleTo(float scale, float time, platform::Ease ease) {
  ClearTween();
  // An original scale of 2 and a factor of 0.95 give a target of 1.9.
  _tweener = platform::TweenLocalScale(transform(), orginScale * scale, time);
  _tweener.SetEase(ease).SetId(platform::Value(GetInstanceID()));
}

void CButtonEffect::ClearTween() {
  // The kill comes before the reset below, which a live tween would overwrite.
  if (_tweener) _tweener.Kill(false);
  _tweener = {};
  transform()->SetLocalScale(orginScale);
}

void CButtonEffect::OnDestroy() { KovaUIAgent::Dispose(this); }

}  // namespace kova
