#include "foundation/kv_engine_tools/geometry_util.h"

#include <cmath>
#include <numbers>

namespace kova::KvEngine::Tools {

std::int32_t GeometryUtil::GetDir(const platform::Vector3& dir) {
  if (dir.x == 0 && dir.z == 0) return 0;  // zero, or straight up or down: no heading
  // The yaw of a look rotation towards `dir` with the world's up axis.
  double heading = std::atan2(static_cast<double>(dir.x), static_cast<double>(dir.z)) * 180.0 / std::numbers::pi;
  if (!std::isfinite(heading)) return 0;  // a NaN component
  if (heading < 0) heading += 360.0;
  if (heading >= 360.0) heading -= 360.0;  // a tiny negative angle rounds up to 360
  return static_cast<std::int32_t>(std::floor(heading / 45.0));
}

platform::Vector3 GeometryUtil::GetDir(const platform::Vector3& startPos, const platform::Vector3& endPos) {
  return (endPos - startPos).Normalized();
}

}  // namespace kova::KvEngine::Tools
