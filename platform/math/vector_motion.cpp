/*
 * Neither function keeps state. Slerp splits each vector into a length and a unit direction,
 * blends the two separately and picks one of three ways to turn from the angle between them.
 */
#include "platform/math/vector_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kova::platform {

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  const Vector3 step = target - current;
  const float distance = step.Magnitude();
  // The zero test counts when maxDelta is negative, where equal points would otherwise divide by
  // zero.
  if (distance <= maxDelta || distance == 0) return target;
  return current + step / distance * maxDelta;
}

Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float lengthA = a.Magnitude(), lengthB = b.Magnitude();
  if (lengthA < 1e-6f || lengthB < 1e-6f) return Vector3::Lerp(a, b, t);
  const Vector3 from = a / lengthA, to = b / lengthB;
  // Rounding can push the dot product just past 1, where acos gives NaN.
  const float angle = std::acos(std::clamp(Vector3::Dot(from, to), -1.0f, 1.0f));
  const float length = lengthA + (lengthB - lengthA) * t;
  if (angle < 1e-4f) return Vector3::Lerp(from, to, t).Normalized() * length;
  Vector3 direction;
  if (std::sin(angle) < 1e-4f) {
    // Opposite: turn about any axis square to `from`.
    const Vector3 axis = Vector3::Cross(from, std::fabs(from.x) < 0.9f ? Vector3{1, 0, 0} : Vector3{0, 1, 0}).Normalized();
    direction = Quaternion::AngleAxis(angle * t * 180.0f / std::numbers::pi_v<float>, axis) * from;
  } else {
    // At 90 degrees and t 0.5 both weights are about 0.707, so the result stays unit length.
    direction = from * (std::sin((1 - t) * angle) / std::sin(angle)) + to * (std::sin(t * angle) / std::sin(angle));
  }
  return direction * length;
}

}  // namespace kova::platform
