/*
 * Builds rotations as quaternions from an axis, Euler angles or a view direction, then applies
 * them to vectors, reads them back as degrees or bakes them with position and scale into a matrix.
 * The builders normalise their axis or direction and fall back to identity when it is about zero.
 * The quaternion products and TRS take their quaternions as they come, and as rotations their
 * formulas hold for unit ones.
 */
#include "platform/math.h"

#include <algorithm>
#include <numbers>

namespace kova::platform {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// Degrees in [0, 360).
float WrapDegrees(float degrees) {
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 below, while 725 becomes 5.
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  if (wrapped >= 360.0f) wrapped = 0;  // fmod of a value just below 0 can round up to 360
  return wrapped;
}

// The rotation matrix with columns (or basis images) right, up, forward.
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
  // Row-major elements m_rc of the matrix [r u f].
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  // The trace is 4w² - 1, so here |w| is above 0.5 and s is 4|w|. The other branches go by the
  // largest diagonal element for the same reason: to keep the divisor s well away from 0. A half
  // turn about x has the diagonal 1, -1, -1 and trace -1, and the next branch gives s = 4 and x =
  // 1.
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

}  // namespace

Vector3 Vector3::Normalized() const {
  const float length = Magnitude();
  // AngleAxis and LookRotation compare the result with Vector3{} to detect this case; the exact
  // test works because true zeros are returned.
  if (length <= 1e-5f) return {};
  return *this / length;
}

Quaternion Quaternion::Euler(float x, float y, float z) {
  // z first, then x, then y: q = qy * qx * qz.
  const Quaternion qx = AngleAxis(x, {1, 0, 0});
  const Quaternion qy = AngleAxis(y, {0, 1, 0});
  const Quaternion qz = AngleAxis(z, {0, 0, 1});
  return qy * qx * qz;
}

// A quaternion holds half the angle: 90 degrees about y takes the sine and cosine of 45, giving
// (0, 0.7071, 0, 0.7071).
Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  const Vector3 n = axis.Normalized();
  if (n == Vector3{}) return Identity();
  const float half = degrees * kDegToRad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = forward.Normalized();
  if (f == Vector3{}) return Identity();
  // The operand order sets the handedness: up (0, 1, 0) crossed with forward (0, 0, 1) gives right
  // (1, 0, 0). A zero `up` gives zero and takes the fallback below too.
  Vector3 r = Vector3::Cross(up, f).Normalized();
  if (r == Vector3{}) {
    // `up` is parallel to `forward`: any perpendicular will do; take the one nearest x.
    r = Vector3::Cross(std::fabs(f.y) < 0.999f ? Vector3::Up() : Vector3{1, 0, 0}, f).Normalized();
  }
  const Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Vector3 Quaternion::EulerAngles() const {
  // For R = Ry(b) Rx(a) Rz(c): R12 = -sin a, R02 = sin b cos a, R22 = cos b cos a,
  // R10 = cos a sin c, R11 = cos a cos c.
  const Quaternion q = Normalized();
  const float r12 = 2 * (q.y * q.z - q.w * q.x);
  // Rounding can carry the value just past 1, where asin would return NaN.
  const float sinA = std::clamp(-r12, -1.0f, 1.0f);
  float a = std::asin(sinA);
  float b, c;
  if (std::fabs(sinA) < 0.99999f) {
    const float r02 = 2 * (q.x * q.z + q.w * q.y);
    const float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    const float r10 = 2 * (q.x * q.y + q.w * q.z);
    const float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    // Both arguments carry the factor cos a, which is positive here because asin stays within 90
    // degrees, so it cancels. A larger turn about x comes back as an equal rotation: Euler(100, 0,
    // 0) reads as about (80, 180, 180).
    b = std::atan2(r02, r22);
    c = std::atan2(r10, r11);
  } else {
    // Gimbal lock: put the whole turn about y.
    const float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    const float r01 = 2 * (q.x * q.y - q.w * q.z);
    // With a at 90 only b - c is left in the matrix: r01 = sin(b - c) and r00 = cos(b - c). At -90
    // it is b + c, with r01 negated. Euler(90, 30, 10) thus reads as about (90, 20, 0).
    b = sinA > 0 ? std::atan2(r01, r00) : std::atan2(-r01, r00);
    c = 0;
  }
  return {WrapDegrees(a * kRadToDeg), WrapDegrees(b * kRadToDeg), WrapDegrees(c * kRadToDeg)};
}

Quaternion Quaternion::Normalized() const {
  const float length = std::sqrt(Dot(*this, *this));
  if (length <= 1e-12f) return Identity();
  return {x / length, y / length, z / length, w / length};
}

// Unit factors give a unit product up to rounding. That error is not corrected here, so it builds
// up over long chains.
Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y,
          w * o.y + y * o.w + z * o.x - x * o.z,
          w * o.z + z * o.w + x * o.y - y * o.x,
          w * o.w - x * o.x - y * o.y - z * o.z};
}

// Equals q v q⁻¹ for a unit q. For 90 degrees about y and v = (0, 0, 1), t is (1.4142, 0, 0), v +
// t w is (1, 0, 1) and the last cross product is (0, 0, -1), giving (1, 0, 0).
Vector3 Quaternion::operator*(const Vector3& v) const {
  // v + w t + q.xyz x t, with t = 2 (q.xyz x v).
  const Vector3 u{x, y, z};
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * w + Vector3::Cross(u, t);
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  const Quaternion q = rotation;
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Matrix4x4 r;
  // Scale multiplies whole columns, so it acts before the rotation, along the unrotated axes. The
  // bottom row keeps the 0, 0, 0, 1 of a new matrix.
  r(0, 0) = (1 - 2 * (yy + zz)) * scale.x;
  r(1, 0) = 2 * (xy + wz) * scale.x;
  r(2, 0) = 2 * (xz - wy) * scale.x;
  r(0, 1) = 2 * (xy - wz) * scale.y;
  r(1, 1) = (1 - 2 * (xx + zz)) * scale.y;
  r(2, 1) = 2 * (yz + wx) * scale.y;
  r(0, 2) = 2 * (xz + wy) * scale.z;
  r(1, 2) = 2 * (yz - wx) * scale.z;
  r(2, 2) = (1 - 2 * (xx + yy)) * scale.z;
  r(0, 3) = position.x;
  r(1, 3) = position.y;
  r(2, 3) = position.z;
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * o(k, col);
      r(row, col) = sum;
    }
  }
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  const Vector3 v = MultiplyPoint3x4(p);
  const float w = (*this)(3, 0) * p.x + (*this)(3, 1) * p.y + (*this)(3, 2) * p.z + (*this)(3, 3);
  // A TRS matrix has w = 1, so the division matters for projections. At w = 0 the undivided point
  // is returned instead of infinities.
  return w == 0 ? v : v / w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
  const Matrix4x4& m = *this;
  return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
          m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
          m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3)};
}

// Leaves out column 3, so a direction is turned and scaled but not moved.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  const Matrix4x4& m = *this;
  return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z,
          m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
          m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
  // Cofactor expansion in double precision; the matrices here are small TRS chains.
  double a[16];
  for (int i = 0; i < 16; ++i) a[i] = m[i / 4][i % 4];  // a[col * 4 + row]
  double inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Column 0 times its cofactors. For a uniform scale of 2, inv[0] is 4 and det is 8, so that
  // element becomes 0.5.
  const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r;
  // Only a determinant of exactly 0 counts as singular. A uniform scale of 1e-16 has a determinant
  // near 1e-48, too small for a float but not for a double, so it still inverts.
  for (int i = 0; i < 16; ++i) r.m[i / 4][i % 4] = det == 0 ? 0.0f : static_cast<float>(inv[i] / det);
  return r;
}

}  // namespace kova::platform
