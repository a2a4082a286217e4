/*
 * Checks the easing functions by shape and by value. The first test runs over ease numbers rather
 * than names, relying on the enum listing them in threes, so renumbering breaks it; the last test
 * pins some of those numbers. The others compare single points worked out by hand, including the
 * optional parameters, the flash eases, which go back and forth, and curves supplied by the
 * caller.
 */
#include <gtest/gtest.h>

#include "platform/curve.h"
#include "platform/tween/ease.h"

namespace kova::platform {
namespace {

// With a duration of 1 the time in seconds is also the normalized time.
float At(Ease ease, float t) { return Evaluate(ease, t, 1); }

TEST(EaseTest, EveryNumberedEaseKeepsItsShapeRules) {
  struct Case {
    Ease ease;
    bool overshoots;  // leaves [0, 1] or turns back on the way
  };
  std::vector<Case> cases;
  // From 2 on the eases come as in, out, in-out, so (n - 2) % 3 tells the kind: OutQuad is 6 and
  // gives 1. Those from 23 up are exempt from the rule against falling.
  for (int n = 1; n <= 31; ++n) cases.push_back({static_cast<Ease>(n), n >= 23});
  constexpr int kSamples = 200;
  for (const auto& c : cases) {
    SCOPED_TRACE(EaseName(c.ease));
    const int n = static_cast<int>(c.ease);
    EXPECT_NEAR(At(c.ease, 0), 0, 1e-6f);
    EXPECT_NEAR(At(c.ease, 1), 1, 1e-6f);
    const bool isIn = n >= 2 && (n - 2) % 3 == 0, isInOut = n >= 2 && (n - 2) % 3 == 2;
    for (int i = 0; i <= kSamples; ++i) {
      const float t = static_cast<float>(i) / kSamples;
      if (isIn) {
        const auto out = static_cast<Ease>(n + 1);
        // An out ease is its in ease turned by half a circle. For the quadratic at t = 0.5 that is
        // 1 - 0.25 = 0.75.
        EXPECT_NEAR(At(out, t), 1 - At(c.ease, 1 - t), 1e-5f) << EaseName(out) << " at " << t;
      }
      if (!c.overshoots && i > 0) {
        EXPECT_GE(At(c.ease, t), At(c.ease, static_cast<float>(i - 1) / kSamples)) << "falls at " << t;
      }
    }
    if (isInOut) {
      EXPECT_NEAR(At(c.ease, 0.5f), 0.5f, 1e-6f);
      // The two halves are separate formulas that must meet. The tolerance is far wider than the
      // gap of 2e-6 because a curve that is very steep in the middle moves much more than that
      // without a jump.
      EXPECT_NEAR(At(c.ease, 0.5f - 1e-6f), At(c.ease, 0.5f + 1e-6f), 5e-3f) << "jumps at one half";
    }
  }
}

TEST(EaseTest, KnownValuesAndParameters) {
  struct Case {
    const char* name;
    float got, expected;
  };
  // InOutCubic at a quarter is 4 * 0.25^3. InBack is t^2 * ((s + 1) * t - s), which with s = 0
  // leaves t^3. OutBounce lands where 7.5625 * t^2 reaches 1, at t = 1 / 2.75.
  const Case cases[] = {
      {"InQuad half", At(Ease::InQuad, 0.5f), 0.25f},
      {"OutQuad half", At(Ease::OutQuad, 0.5f), 0.75f},
      {"Unset is OutQuad", At(Ease::Unset, 0.3f), At(Ease::OutQuad, 0.3f)},
      {"number outside the table is OutQuad", At(static_cast<Ease>(99), 0.3f), At(Ease::OutQuad, 0.3f)},
      {"InOutCubic quarter", At(Ease::InOutCubic, 0.25f), 0.0625f},
      {"InBack dips below 0", At(Ease::InBack, 0.5f), 0.25f * (2.70158f * 0.5f - 1.70158f)},
      {"InBack without overshoot is cubic", Evaluate(Ease::InBack, 0.5f, 1, 0), 0.125f},
      {"OutBounce first landing", At(Ease::OutBounce, 1 / 2.75f), 1},
      {"seconds: time 1 of 4", Evaluate(Ease::InQuad, 1, 4), 0.0625f},
      {"time past the end is clamped", Evaluate(Ease::OutBack, 9, 4), 1},
      {"duration 0 is finished", Evaluate(Ease::InQuad, 0, 0), 1},
      {"elastic amplitude below 1 counts as 1", Evaluate(Ease::OutElastic, 0.2f, 1, 0.5f),
       Evaluate(Ease::OutElastic, 0.2f, 1, 1)},
      // one wobble over the whole duration: at the middle -2^-5 * sin(-3/2 pi)
      {"elastic period", Evaluate(Ease::InElastic, 1, 2, 1, 2), -0.03125f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.got, c.expected, 1e-5f) << c.name;
  }
  EXPECT_GT(At(Ease::OutBack, 0.6f), 1);
  EXPECT_LT(At(Ease::InElastic, 0.8f), 0);
  // An explicit period must change the result, or the parameter would be ignored.
  EXPECT_NE(Evaluate(Ease::InElastic, 0.8f, 1, 1, 0.5f), At(Ease::InElastic, 0.8f));
}

TEST(EaseTest, FlashStrokesBetweenStartAndEnd) {
  struct Case {
    Ease ease;
    float strokes, t, expected;
  };
  // The duration is split into equal strokes, odd ones going to the end value and even ones back.
  // With 2 strokes, t = 0.75 is halfway through the second, hence 0.5. An even count finishes at
  // the start, an odd one at the end.
  const Case cases[] = {
      {Ease::Flash, 1, 0.3f, 0.3f},
      {Ease::Flash, 2, 0.25f, 0.5f},
      {Ease::Flash, 2, 0.5f, 1},
      {Ease::Flash, 2, 0.75f, 0.5f},
      {Ease::Flash, 2, 1, 0},
      {Ease::Flash, 3, 1 / 3.0f, 1},
      {Ease::Flash, 3, 2 / 3.0f, 0},
      {Ease::Flash, 3, 1, 1},
      {Ease::Flash, -2.6f, 1, 1},  // |−2.6| rounds to 3
      {Ease::Flash, 0, 0.3f, 0.3f},  // at least one stroke
      {Ease::InFlash, 1, 0.5f, 0.25f},
      {Ease::InFlash, 2, 0.75f, 0.75f},  // second stroke back: 1 − 0.5²
      {Ease::OutFlash, 1, 0.5f, 0.75f},
      {Ease::InOutFlash, 1, 0.25f, 0.125f},
      {Ease::InOutFlash, 2, 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Evaluate(c.ease, c.t, 1, c.strokes), c.expected, 1e-5f)
        << EaseName(c.ease) << " x" << c.strokes << " at " << c.t;
  }
  EXPECT_NEAR(At(Ease::Flash, 1), 0, 1e-6f) << "the default parameter flashes out and back";
}

TEST(EaseTest, ZeroAndCustomCurveEases) {
  // This ease stays at 0 even at t = 1, unlike the numbered ones, which end on 1.
  for (float t : {0.0f, 0.4f, 1.0f}) EXPECT_EQ(At(Ease::INTERNAL_Zero, t), 0);
  const AnimationCurve curve = AnimationCurve::EaseInOut(0, 0, 1, 1);
  // The smooth curve at 1 / 4 is 3 * 0.25^2 - 2 * 0.25^3 = 0.15625.
  EXPECT_NEAR(Evaluate(Ease::INTERNAL_Custom, 1, 4, 0, 0, &curve), 0.15625f, 1e-6f);
  const AnimationCurve overshoot({{0, 0, 0, 0}, {0.5f, 2, 0, 0}, {1, 1, 0, 0}});
  // A curve's value isn't clamped: the key of 2 at half time comes through whole.
  EXPECT_NEAR(Evaluate(Ease::INTERNAL_Custom, 1, 2, 0, 0, &overshoot), 2, 1e-6f);
  EXPECT_NEAR(Evaluate(Ease::INTERNAL_Custom, 1, 4), 0.25f, 1e-6f) << "no curve: linear";
}

TEST(EaseTest, NamesAndLoopTypesKeepTheirNumbers) {
  EXPECT_STREQ(EaseName(Ease::Unset), "Unset");
  EXPECT_STREQ(EaseName(Ease::InOutBounce), "InOutBounce");
  EXPECT_STREQ(EaseName(Ease::InOutFlash), "InOutFlash");
  EXPECT_STREQ(EaseName(Ease::INTERNAL_Custom), "INTERNAL_Custom");
  EXPECT_STREQ(EaseName(static_cast<Ease>(38)), "Unknown");
  EXPECT_EQ(static_cast<int>(Ease::OutQuad), 6);
  EXPECT_EQ(static_cast<int>(Ease::Flash), 32);
  EXPECT_EQ(static_cast<int>(LoopType::Incremental), 2);
}

}  // namespace
}  // namespace kova::platform
