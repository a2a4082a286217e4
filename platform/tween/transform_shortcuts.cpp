#include "platform/tween/transform_shortcuts.h"

#include "platform/engine/transform.h"

namespace kova::platform {
namespace {

Ref<Transform> Require(Transform* transform) {
  if (transform == nullptr) throw ArgumentNullException("A transform tween needs a transform", "transform");
  return transform;
}

// A float tween of one component of a Vector3 property, aimed at the transform.
template <class Get, class Set>
Tween AxisTween(Transform* transform, float Vector3::*axis, Get get, Set set, float endValue, float duration) {
  const Ref<Transform> t = Require(transform);
  return Tween::To([t, axis, get] { return ((*t).*get)().*axis; },
                   [t, axis, get, set](float v) {
                     Vector3 value = ((*t).*get)();
                     value.*axis = v;
                     ((*t).*set)(value);
                   },
                   endValue, duration)
      .SetTarget(transform);
}

}  // namespace

Tween TweenLocalPosition(Transform* transform, Vector3 endValue, float duration, bool snapping) {
  const Ref<Transform> t = Require(transform);
  return Tween::To([t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, endValue, duration)
      .SetSnapping(snapping)
      .SetTarget(transform);
}

Tween TweenLocalPositionX(Transform* transform, float endValue, float duration, bool snapping) {
  return AxisTween(transform, &Vector3::x, &Transform::localPosition, &Transform::SetLocalPosition, endValue, duration)
      .SetSnapping(snapping);
}

Tween TweenLocalPositionY(Transform* transform, float endValue, float duration, bool snapping) {
  return AxisTween(transform, &Vector3::y, &Transform::localPosition, &Transform::SetLocalPosition, endValue, duration)
      .SetSnapping(snapping);
}

Tween TweenLocalScale(Transform* transform, Vector3 endValue, float duration) {
  const Ref<Transform> t = Require(transform);
  return Tween::To([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, endValue, duration)
      .SetTarget(transform);
}

Tween TweenLocalScaleX(Transform* transform, float endValue, float duration) {
  return AxisTween(transform, &Vector3::x, &Transform::localScale, &Transform::SetLocalScale, endValue, duration);
}

Tween TweenLocalScaleY(Transform* transform, float endValue, float duration) {
  return AxisTween(transform, &Vector3::y, &Transform::localScale, &Transform::SetLocalScale, endValue, duration);
}

Tween TweenLocalRotation(Transform* transform, Vector3 endDegrees, float duration) {
  const Ref<Transform> t = Require(transform);
  return Tween::To([t] { return t->localRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); },
                   Quaternion::Euler(endDegrees), duration)
      .SetTarget(transform);
}

}  // namespace kova::platform
