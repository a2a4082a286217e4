// Moving one position toward another: a straight step that never overshoots, and the positional
// spherical interpolation (the direction turns by a share of the angle, the length goes
// linearly), as cameras and followers use them each frame. Pure functions.
#pragma once

#include "platform/math.h"

namespace kova::platform {

// A straight step from `current` toward `target` of at most maxDelta, never past it.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
// t is clamped to [0, 1]. A zero vector or equal directions give the straight line; opposite
// directions turn about an axis square to them.
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);

}  // namespace kova::platform
