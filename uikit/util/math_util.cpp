/*
 * Turns anchors into points by scaling them over the rect, and rounds the wall clock to whole
 * seconds.
 */
#include "uikit/util/math_util.h"

#include "platform/app.h"
#include "uikit/util/live_object.h"

namespace kova {

using platform::Vector2;
using platform::Vector3;

Vector2 MathUtil::GetLocalByAnchor(platform::RectTransform* trans, Vector2 anchor) {
  const platform::Rect& r = Live(trans, "trans")->rect();
  // A 200 by 100 rect starting at (-100, -50) gives (100, 0) for anchor (1, 0.5).
  return {r.x + anchor.x * r.width, r.y + anchor.y * r.height};
}

Vector3 MathUtil::GetWorldByAnchor(platform::RectTransform* trans, Vector2 anchor) {
  const Vector2 local = GetLocalByAnchor(trans, anchor);
  return trans->TransformPoint({local.x, local.y, 0});
}

std::int64_t MathUtil::GetTime() {
  const std::int64_t milliseconds = platform::WallClock::UtcMilliseconds();
  // Floor division, so instants before 1970 round the same way as those after.
  std::int64_t seconds = milliseconds / 1000;
  std::int64_t rest = milliseconds % 1000;
  if (rest < 0) {
    rest += 1000;
    --seconds;
  }
  // 1500 ms and 2500 ms both give 2; -500 ms becomes -1 with rest 500, then 0.
  if (rest > 500 || (rest == 500 && seconds % 2 != 0)) ++seconds;
  return seconds;
}

}  // namespace kova
