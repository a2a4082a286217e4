/*
 * Builds Transform tweens by handing PropertyTween a pair of lambdas that read and write one
 * property, whole or one axis. The getter supplies the start value, the setter writes the values
 * that follow, and PropertyTween rejects a null transform and makes a live one the tween's target.
 * The position tweens then set their snapping on the handle that comes back.
 */
#include "platform/tween/transform_shortcuts.h"

#include "platform/engine/transform.h"
#include "platform/tween/property_tween.h"

namespace kova::platform {

using detail::PropertyTween;

Tween TweenLocalPosition(Transform* transform, Vector3 endValue, float duration, bool snapping) {
  return PropertyTween(
             transform, "transform", [](Transform& t) { return t.localPosition(); },
             [](Transform& t, Vector3 v) { t.SetLocalPosition(v); }, endValue, duration)
      .SetSnapping(snapping);
}

// The setter reads y and z afresh at each write instead of keeping them from the start, so an X
// and a Y tween can run on one transform without undoing each other.
Tween TweenLocalPositionX(Transform* transform, float endValue, float duration, bool snapping) {
  return PropertyTween(
             transform, "transform", [](Transform& t) { return t.localPosition().x; },
             [](Transform& t, float v) { t.SetLocalPosition({v, t.localPosition().y, t.localPosition().z}); },
             endValue, duration)
      .SetSnapping(snapping);
}

Tween TweenLocalPositionY(Transform* transform, float endValue, float duration, bool snapping) {
  return PropertyTween(
             transform, "transform", [](Transform& t) { return t.localPosition().y; },
             [](Transform& t, float v) { t.SetLocalPosition({t.localPosition().x, v, t.localPosition().z}); },
             endValue, duration)
      .SetSnapping(snapping);
}

Tween TweenLocalScale(Transform* transform, Vector3 endValue, float duration) {
  return PropertyTween(
      transform, "transform", [](Transform& t) { return t.localScale(); },
      [](Transform& t, Vector3 v) { t.SetLocalScale(v); }, endValue, duration);
}

Tween TweenLocalScaleX(Transform* transform, float endValue, float duration) {
  return PropertyTween(
      transform, "transform", [](Transform& t) { return t.localScale().x; },
      [](Transform& t, float v) { t.SetLocalScale({v, t.localScale().y, t.localScale().z}); }, endValue, duration);
}

Tween TweenLocalScaleY(Transform* transform, float endValue, float duration) {
  return PropertyTween(
      transform, "transform", [](Transform& t) { return t.localScale().y; },
      [](Transform& t, float v) { t.SetLocalScale({t.localScale().x, v, t.localScale().z}); }, endValue, duration);
}

// The angles become a quaternion once, here, so the tween knows only the final orientation and
// whole turns are lost: 360 degrees about z from 0 ends where it began, without a spin.
Tween TweenLocalRotation(Transform* transform, Vector3 endDegrees, float duration) {
  return PropertyTween(
      transform, "transform", [](Transform& t) { return t.localRotation(); },
      [](Transform& t, Quaternion q) { t.SetLocalRotation(q); }, Quaternion::Euler(endDegrees), duration);
}

}  // namespace kova::platform
