/*
 * Checks quaternions, 4x4 matrices and vectors against rotations and products whose results are
 * known by hand. The cases fix the conventions that other code relies on: Euler angles in degrees,
 * turned about z, then x, then y, and column-style products in which the rightmost factor acts
 * first. Results that went through trigonometry are compared with a tolerance, while the defined
 * answers for zero or singular input are compared exactly.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/math.h"

namespace kova::platform {
namespace {

std::string Text(const Vector3& v) { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }

TEST(QuaternionTest, EulerRotatesAboutZThenXThenY) {
  struct Case {
    Vector3 euler;
    Vector3 in, out;
  };
  const Case cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
      {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // x first: forward points down, y then keeps it
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // z first: x goes up, y keeps it
      {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},   // z: x -> y; then x: y -> z
  };
  for (const Case& c : cases) {
    // The rows with two angles fix the order. For (90, 90, 0), x takes forward to (0, -1, 0),
    // which lies on the y axis, so y leaves it there; y first would have ended at (1, 0, 0).
    const Vector3 out = Quaternion::Euler(c.euler) * c.in;
    EXPECT_TRUE(Approximately(out, c.out, 1e-5f)) << Text(c.euler) << " " << Text(c.in) << " -> " << Text(out);
    // Built right to left, z acts first and y last, the same order that Euler uses.
    const Quaternion composed = Quaternion::AngleAxis(c.euler.y, {0, 1, 0}) *
                                Quaternion::AngleAxis(c.euler.x, {1, 0, 0}) *
                                Quaternion::AngleAxis(c.euler.z, {0, 0, 1});
    EXPECT_TRUE(Approximately(Quaternion::Euler(c.euler), composed)) << Text(c.euler);
  }
}

TEST(QuaternionTest, EulerAnglesGiveTheRotationBack) {
  // Several of these have x at 90 or 270, where y and z turn about the same line and many triples
  // give one rotation.
  const Vector3 angles[] = {{0, 0, 0},     {10, 20, 30},   {350, 5, 270}, {89, 45, 0},
                            {90, 30, 0},   {270, 120, 0},  {45, 180, 90}, {300, 300, 300}};
  for (const Vector3& euler : angles) {
    const Quaternion q = Quaternion::Euler(euler);
    const Vector3 back = q.EulerAngles();
    // The angles may come back as another triple, so the rotations are compared and not the
    // numbers.
    EXPECT_TRUE(Approximately(Quaternion::Euler(back), q, 1e-4f)) << Text(euler) << " -> " << Text(back);
    for (float a : {back.x, back.y, back.z}) {
      EXPECT_GE(a, 0);
      EXPECT_LT(a, 360);
    }
  }
  EXPECT_TRUE(Approximately(Quaternion::Euler(10, 20, 30).EulerAngles(), {10, 20, 30}, 1e-3f));
}

TEST(QuaternionTest, LookRotationPointsForwardWithUpNearUp) {
  const Vector3 forwards[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {0, -3, 0}};
  for (const Vector3& f : forwards) {
    const Quaternion q = Quaternion::LookRotation(f);
    EXPECT_TRUE(Approximately(q * Vector3::Forward(), f.Normalized(), 1e-5f)) << Text(f);
    // With a nearly vertical forward, up lies almost flat and its y is about zero, so its sign
    // says nothing.
    if (std::fabs(f.Normalized().y) < 0.99f) {
      EXPECT_GE((q * Vector3::Up()).y, 0) << Text(f);
    }
  }
  // A zero forward has no direction to look in and gives the identity.
  EXPECT_EQ(Quaternion::LookRotation({}), Quaternion::Identity());
}

TEST(MatrixTest, TrsInverseAndProducts) {
  const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(30, 60, 90), {2, 3, 4});
  const Vector3 p{0.5f, -1, 2};
  // Scale, then rotate, then move: p scaled is (1, -3, 8), which is rotated and then shifted by
  // (1, 2, 3).
  const Vector3 expected = Vector3{1, 2, 3} + Quaternion::Euler(30, 60, 90) * Vector3::Scale({2, 3, 4}, p);
  EXPECT_TRUE(Approximately(m.MultiplyPoint3x4(p), expected, 1e-5f));
  EXPECT_TRUE(Approximately(m.MultiplyPoint(p), expected, 1e-5f));
  EXPECT_TRUE(Approximately(m.MultiplyVector(p), expected - Vector3{1, 2, 3}, 1e-5f));
  const Matrix4x4 identity = m * m.Inverse();
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(identity(r, c), r == c ? 1 : 0, 1e-5) << r << "," << c;
  }
  // A zero scale on y makes the matrix singular. Its inverse is then all zeros, seen here even in
  // the corner that is 1 in a normal transform.
  const Matrix4x4 singular = Matrix4x4::TRS({}, Quaternion::Identity(), {1, 0, 1}).Inverse();
  EXPECT_EQ(singular(0, 0), 0);
  EXPECT_EQ(singular(3, 3), 0);
}

TEST(VectorTest, NormalizedKeepsZeroAtZero) {
  EXPECT_EQ(Vector3{}.Normalized(), Vector3{});
  EXPECT_TRUE(Approximately(Vector3{3, 0, 4}.Normalized(), {0.6f, 0, 0.8f}));
}

}  // namespace
}  // namespace kova::platform
