// Tween shortcuts on the engine's Transform: local position (whole or one axis), local scale
// (whole or one axis), local rotation. Each tween's target is the transform itself (a rect
// transform on a UI object), so Tweens::KillByTarget(transform) stops it, and destroying the
// object kills it at the next Tweens step. A null transform raises ArgumentNullException.
#pragma once

#include "platform/math.h"
#include "platform/tween/tween.h"

namespace kova::platform {

class Transform;

Tween TweenLocalPosition(Transform* transform, Vector3 endValue, float duration, bool snapping = false);
// One axis; the other components stay whatever they are at each step.
Tween TweenLocalPositionX(Transform* transform, float endValue, float duration, bool snapping = false);
Tween TweenLocalPositionY(Transform* transform, float endValue, float duration, bool snapping = false);

Tween TweenLocalScale(Transform* transform, Vector3 endValue, float duration);
Tween TweenLocalScaleX(Transform* transform, float endValue, float duration);
Tween TweenLocalScaleY(Transform* transform, float endValue, float duration);

// To the rotation of Euler angles `endDegrees` (Quaternion::Euler), along the shortest way
// round: a turn to 270 degrees about z from 0 goes back 90 degrees.
Tween TweenLocalRotation(Transform* transform, Vector3 endDegrees, float duration);

}  // namespace kova::platform
