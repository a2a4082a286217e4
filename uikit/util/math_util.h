// Anchor points of a rect and the current Unix time, for the widgets and the scripts. Static
// operations only; main thread. The rect transform must be live: a null one (a script's nil or
// destroyed object) raises ArgumentNullException.
#pragma once

#include <cstdint>

#include "platform/math.h"
#include "platform/ui.h"

namespace kova {

class MathUtil {
 public:
  MathUtil() = default;

  // The point at `anchor` of the rect ((0, 0) lower left, (1, 1) upper right), in the rect's
  // own space.
  static platform::Vector2 GetLocalByAnchor(platform::RectTransform* trans, platform::Vector2 anchor);
  // That point (z 0) in world space.
  static platform::Vector3 GetWorldByAnchor(platform::RectTransform* trans, platform::Vector2 anchor);
  // Whole seconds since 1970-01-01 00:00:00 UTC on the wall clock, rounded to the nearest
  // second, a tie going to the even neighbour.
  static std::int64_t GetTime();
};

}  // namespace kova
