/*
 * Checks how AnimationCurve computes values between its keys, maps times outside them and keeps
 * its key list sorted. Expected values are worked out by hand from the cubic Hermite formula or
 * from a straight line, and compared with a small tolerance.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/curve.h"

namespace kova::platform {
namespace {

TEST(AnimationCurveTest, EvaluatesTheHermiteSegmentBetweenKeys) {
  struct Case {
    const char* name;
    AnimationCurve curve;
    float time, value;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // With flat ends the segment is 3t² - 2t³, so t = 0.25 gives 0.1875 - 0.03125 = 0.15625. An
  // out-tangent of 2 over a length of 2 adds 0.125 * 2 * 2 = 0.5 at the middle. The three-key row
  // lists its keys out of order, so the curve must sort them, and an infinite tangent holds the
  // left key's value.
  const Case cases[] = {
      {"flat ends, middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
      {"flat ends, quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
      {"linear keeps a line", AnimationCurve::Linear(0, 0, 4, 2), 1, 0.5f},
      {"linear at its end key", AnimationCurve::Linear(0, 0, 4, 2), 4, 2},
      {"out-tangent lifts a flat segment", AnimationCurve({{0, 0, 0, 2}, {2, 0, 0, 0}}), 1, 0.5f},
      {"second segment of three keys", AnimationCurve({{2, 1, 0, 0}, {0, 0, 0, 0}, {4, 3, 0, 0}}), 3, 2},
      {"infinite tangent steps", AnimationCurve({{0, 1, 0, inf}, {1, 5, 0, 0}}), 0.9f, 1},
      {"one key is constant", AnimationCurve({{3, 7, 1, 1}}), -100, 7},
      {"no keys is zero", AnimationCurve(), 0.5f, 0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-5f) << c.name;
  }
}

TEST(AnimationCurveTest, WrapModesMapTimesOutsideTheKeys) {
  struct Case {
    WrapMode mode;
    float time, value;
  };
  // value = time - 1 on [1, 3]
  const Case cases[] = {
      {WrapMode::Clamp, 0, 0},     {WrapMode::Clamp, 5, 2},      {WrapMode::Loop, 0, 1},
      {WrapMode::Loop, 4, 1},      {WrapMode::Loop, 5.5f, 0.5f}, {WrapMode::Loop, -2, 1},
      {WrapMode::PingPong, 0, 1},  {WrapMode::PingPong, 4, 1},   {WrapMode::PingPong, 5, 0},
      {WrapMode::PingPong, 6, 1},  {WrapMode::PingPong, -2, 1},
  };
  // Loop repeats every 2 time units: 5.5 lies 4.5 after the first key, which leaves 0.5. PingPong
  // repeats every 4 and runs back in the second half: 4 lies 3 after the first key, so it reads 4
  // - 3 = 1.
  for (const auto& c : cases) {
    AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 2);
    curve.SetPreWrapMode(c.mode);
    curve.SetPostWrapMode(c.mode);
    EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5f) << static_cast<int>(c.mode) << " at " << c.time;
  }
  AnimationCurve mixed = AnimationCurve::Linear(1, 0, 3, 2);
  mixed.SetPostWrapMode(WrapMode::Loop);
  EXPECT_EQ(mixed.Evaluate(-10), 0) << "pre-wrap stays Clamp";
  // A NaN time must give a plain number, not spread into the result.
  EXPECT_EQ(mixed.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrderAndRefusesATakenTime) {
  AnimationCurve curve;
  EXPECT_EQ(curve.AddKey(1, 10), 0);
  // The result is the index at which the key lands: time 0 goes before time 1, so it is 0 again.
  EXPECT_EQ(curve.AddKey(0, 5), 0);
  EXPECT_EQ(curve.AddKey(Keyframe{0.5f, 7, 1, 1}), 1);
  // A taken time gives -1 and leaves the existing key as it was, which the checks below confirm.
  EXPECT_EQ(curve.AddKey(0.5f, 99), -1);
  ASSERT_EQ(curve.length(), 3);
  EXPECT_EQ(curve.keys()[0].time, 0);
  EXPECT_EQ(curve.keys()[1], (Keyframe{0.5f, 7, 1, 1}));
  EXPECT_EQ(curve.keys()[2].value, 10);
  // Both times are 2, so no slope exists. The line collapses to its first key with zero tangents.
  EXPECT_EQ(AnimationCurve::Linear(2, 1, 2, 9).keys(), (std::vector<Keyframe>{{2, 1, 0, 0}}));
}

}  // namespace
}  // namespace kova::platform
