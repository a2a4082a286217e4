// KvEngine.Tools.GeometryUtil: the eight-way heading of a direction and the unit direction
// between two points. Pure functions: any thread.
#pragma once

#include <cstdint>

#include "platform/math.h"

namespace kova::KvEngine::Tools {

class GeometryUtil {
 public:
  // 0 to 7: the eighth of the compass `dir` points into, counted from +z (forward) turning
  // towards +x (right), 45 degrees each: 0 for headings from 0 up to 45, 7 from 315 up to 360.
  // The zero vector, a direction straight up or down (no heading) and NaN give 0.
  static std::int32_t GetDir(const platform::Vector3& dir);
  // The unit vector from `startPos` towards `endPos`; zero when they (nearly) coincide.
  static platform::Vector3 GetDir(const platform::Vector3& startPos, const platform::Vector3& endPos);
};

}  // namespace kova::KvEngine::Tools
