/*
 * Checks the conversion of an anchor in a rect to local and world points, the rounding of the wall
 * clock to whole seconds, and the exception raised for a null rect. The time test pins the shared
 * clock to chosen values, which is why the fixture resets it after each test.
 */
#include "uikit/util/math_util.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/app.h"
#include "tests/uikit/support/toolkit_fixture.h"

namespace kova {
namespace {

using platform::RectTransform;
using platform::Vector2;
using platform::Vector3;
using platform::WallClock;

class MathUtilTest : public testing::ToolkitFixture {
 protected:
  void TearDown() override {
    // The fixed time is global state and would otherwise leak into later tests.
    WallClock::Reset();
    ToolkitFixture::TearDown();
  }
};

TEST_F(MathUtilTest, AnchorPointsOfARectLocallyAndInTheWorld) {
  struct Case {
    Vector2 anchor;
    Vector2 local;  // of a 200 x 100 rect with pivot (0.25, 0.5)
  };
  const Case cases[] = {
      {{0, 0}, {-50, -50}}, {{1, 1}, {150, 50}}, {{0.5f, 0.5f}, {50, 0}}, {{0, 1}, {-50, 50}}, {{1.5f, -1}, {250, -150}},
  };
  RectTransform* rect = MakeRect("rect", nullptr, {200, 100});
  rect->SetPivot({0.25f, 0.5f});
  rect->SetPosition({10, 20, 30});
  rect->SetLocalScale({2, 3, 1});
  for (const Case& c : cases) {
    // Local points are measured from the pivot: (anchor - pivot) * size. Anchor (1.5, -1) gives
    // 1.25 * 200 = 250 and -1.5 * 100 = -150, so anchors outside 0 to 1 are not clamped.
    const Vector2 local = MathUtil::GetLocalByAnchor(rect, c.anchor);
    EXPECT_EQ(local, c.local) << c.anchor.x << "," << c.anchor.y;
    const Vector3 world = MathUtil::GetWorldByAnchor(rect, c.anchor);
    // The world point applies scale and then position: local x 250 becomes 10 + 2 * 250 = 510.
    EXPECT_FLOAT_EQ(world.x, 10 + 2 * c.local.x) << c.anchor.x << "," << c.anchor.y;
    EXPECT_FLOAT_EQ(world.y, 20 + 3 * c.local.y) << c.anchor.x << "," << c.anchor.y;
    EXPECT_FLOAT_EQ(world.z, 30) << c.anchor.x << "," << c.anchor.y;
  }
}

TEST_F(MathUtilTest, GetTimeRoundsToTheNearestSecondTiesToEven) {
  struct Case {
    std::int64_t utcMilliseconds;
    std::int64_t seconds;
  };
  const Case cases[] = {
      {0, 0},           {499, 0},         {500, 0},          {501, 1},         {1499, 1},
      {1500, 2},        {2500, 2},        {2501, 3},         {-500, 0},        {-1500, -2},
      {-1501, -2},      {-499, 0},        {1'700'000'000'500, 1'700'000'000}, {1'700'000'001'500, 1'700'000'002},
  };
  for (const Case& c : cases) {
    WallClock::SetFixedTime(c.utcMilliseconds);
    // Exact halves go to the even second: 1500 ms gives 2 and 2500 ms also gives 2, while 2501 ms
    // gives 3.
    EXPECT_EQ(MathUtil::GetTime(), c.seconds) << c.utcMilliseconds;
  }
}

TEST_F(MathUtilTest, ANullRectRaisesNamingIt) {
  struct Case {
    const char* name;
    void (*call)();
  };
  const Case cases[] = {
      {"GetLocalByAnchor", [] { MathUtil::GetLocalByAnchor(nullptr, {0.5f, 0.5f}); }},
      {"GetWorldByAnchor", [] { MathUtil::GetWorldByAnchor(nullptr, {0.5f, 0.5f}); }},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      // Reached only if the call returns normally; without it a missing exception would pass
      // unnoticed.
      ADD_FAILURE() << c.name << " took a null rect";
    } catch (const platform::ArgumentNullException& e) {
      EXPECT_EQ(e.ParamName(), "trans") << c.name;
    }
  }
}

}  // namespace
}  // namespace kova
