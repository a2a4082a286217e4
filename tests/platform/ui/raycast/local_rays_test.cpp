#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ui/raycast/local_rays.h"

namespace kova::platform::detail {
namespace {

// NextBoxHolding answers what a plain Rect::Contains scan answers: for every start, every
// length around its steps of four, on and off the edges.
TEST(NextBoxHoldingTest, AgreesWithAPlainContainsScan) {
  const float nan = std::nanf("");
  const std::vector<Rect> shapes = {
      {0, 0, 10, 10},   {10, 0, 5, 5},          {-5, -5, 5, 5},        {0, 0, 0, 0},
      {3, 3, -2, 4},    {-1e30f, -1e30f, 2e30f, 2e30f}, {nan, 0, 10, 10}, {0, 0, 10, nan},
      {2, 9.5f, 1, 0.5f}, {0, 10, 10, 1},
  };
  const Vector2 points[] = {{0, 0}, {10, 0}, {9.999f, 9.999f}, {-5, -5}, {0, -0.0f}, {2, 9.5f},
                            {5, 10}, {nan, 1}, {1, nan}, {-1e29f, 1e29f}};
  for (std::size_t count = 0; count <= shapes.size(); ++count) {
    const std::vector<Rect> boxes(shapes.begin(), shapes.begin() + static_cast<std::ptrdiff_t>(count));
    for (const Vector2 p : points) {
      for (std::size_t from = 0; from <= count; ++from) {
        std::size_t expected = from;
        while (expected < count && !boxes[expected].Contains(p)) ++expected;
        EXPECT_EQ(NextBoxHolding(boxes, from, p), expected) << count << " boxes from " << from << " at (" << p.x
                                                            << ", " << p.y << ")";
      }
    }
  }
}

}  // namespace
}  // namespace kova::platform::detail
