/*
 * Checks two forms of GetDir: one sorts a heading into eighths of a circle, the other gives the
 * unit vector from one point to another.
 */
#include "foundation/kv_engine_tools/geometry_util.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kova::KvEngine::Tools {
namespace {

using platform::Vector3;

TEST(Headings, EachEighthOfTheCompassFromForwardTurningRight) {
  struct Case {
    Vector3 dir;
    std::int32_t eighth;
  };
  // The angle is cut down to a multiple of 45 degrees: {1, 0, 2} is about 26.6 degrees, eighth 0,
  // while a tiny turn left is almost 360, eighth 7. Height is ignored.
  const Case cases[] = {
      {{0, 0, 0}, 0},    {{0, 0, 1}, 0},    {{1, 0, 2}, 0},   {{1, 0, 1}, 1},  {{2, 0, 1}, 1},
      {{1, 0, 0}, 2},    {{1, 0, -1}, 3},   {{0, 0, -1}, 4},  {{-2, 0, -1}, 5}, {{-1, 0, 0}, 6},
      {{-1, 0, 1}, 7},   {{-1e-7f, 0, 1}, 7}, {{0, 5, 0}, 0},  {{0, -5, 0}, 0},  {{3, 7, -0.1f}, 2},
      {{std::nanf(""), 0, 1}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GeometryUtil::GetDir(c.dir), c.eighth) << c.dir.x << "," << c.dir.y << "," << c.dir.z;
  }
}

TEST(Headings, TheDirectionBetweenTwoPointsIsAUnitVectorOrZero) {
  // The difference is {3, 4, 0} with length 5, hence {0.6, 0.8, 0}.
  const Vector3 dir = GeometryUtil::GetDir(Vector3{1, 1, 1}, Vector3{4, 5, 1});
  EXPECT_NEAR(dir.x, 0.6f, 1e-6f);
  EXPECT_NEAR(dir.y, 0.8f, 1e-6f);
  EXPECT_EQ(dir.z, 0);
  EXPECT_EQ(GeometryUtil::GetDir(Vector3{2, 2, 2}, Vector3{2, 2, 2}), (Vector3{0, 0, 0}));
}

}  // namespace
}  // namespace kova::KvEngine::Tools
