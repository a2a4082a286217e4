/*
 * Checks that a gradient sorts its keys, evaluates colour and alpha from separate key lists, and
 * holds the outermost keys beyond its ends.
 */
#include <gtest/gtest.h>

#include "platform/tween/color_gradient.h"

namespace kova::platform {
namespace {

TEST(ColorGradientTest, EvaluatesColourAndAlphaKeysByTime) {
  // Colour keys are given out of order on purpose. Their own alpha of 0 is ignored: at time 2 the
  // alpha key gives 1.
  const ColorGradient blend({{Color{0, 0, 1, 0}, 1}, {Color{1, 0, 0, 0}, 0}}, {{0, 0.5f}, {1, 1}});
  const ColorGradient fixed({{Color{1, 0, 0, 1}, 0.5f}, {Color{0, 1, 0, 1}, 1}}, {}, ColorGradient::Mode::Fixed);
  struct Case {
    const char* name;
    // The brace initialiser keeps the temporary in the last case alive as long as the array.
    const ColorGradient& gradient;
    float time;
    Color expected;
  };
  const Case cases[] = {
      {"sorted: red first", blend, 0, Color{1, 0, 0, 0}},
      {"half way", blend, 0.5f, Color{0.5f, 0, 0.5f, 0}},
      {"before the first key", blend, -1, Color{1, 0, 0, 0}},
      {"after the last key", blend, 2, Color{0, 0, 1, 1}},
      {"fixed: the next key's value", fixed, 0.2f, Color{1, 0, 0, 1}},
      {"fixed: after the first key", fixed, 0.6f, Color{0, 1, 0, 1}},
      {"no keys: opaque white", ColorGradient(), 0.3f, Color::White()},
  };
  for (const auto& c : cases) EXPECT_EQ(c.gradient.Evaluate(c.time), c.expected) << c.name;
}

}  // namespace
}  // namespace kova::platform
