// The engine's small math value types: vectors, quaternion, colour, rect, 4x4 matrix.
// Plain copyable structs; equality is exact (use Approximately for tolerances).
// Conventions: left-handed, y up; angles in degrees at the interface; Euler order z, x, y.
#pragma once

#include <cmath>
#include <cstdint>

namespace kova::platform {

struct Vector2 {
  float x = 0, y = 0;
  friend bool operator==(const Vector2&, const Vector2&) = default;
  Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
  Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
  Vector2 operator*(float s) const { return {x * s, y * s}; }
  Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2 operator-() const { return {-x, -y}; }
  float Magnitude() const { return std::sqrt(x * x + y * y); }
  static float Distance(const Vector2& a, const Vector2& b) { return (a - b).Magnitude(); }
  static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
  static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vector3&, const Vector3&) = default;
  Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3 operator-() const { return {-x, -y, -z}; }
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  Vector3 Normalized() const;  // zero when of (nearly) zero length
  static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
  static Vector3 One() { return {1, 1, 1}; }
  static Vector3 Up() { return {0, 1, 0}; }
  static Vector3 Forward() { return {0, 0, 1}; }
};

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  friend bool operator==(const Vector4&, const Vector4&) = default;
};

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  friend bool operator==(const Quaternion&, const Quaternion&) = default;
  static Quaternion Identity() { return {}; }
  // Degrees; rotates about z, then x, then y.
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  static Quaternion AngleAxis(float degrees, const Vector3& axis);
  // The rotation whose forward (z) is `forward` and whose up is as near `up` as it can be.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
  Vector3 EulerAngles() const;  // degrees, each in [0, 360)
  Quaternion Inverse() const { return {-x, -y, -z, w}; }  // of a unit quaternion
  Quaternion Normalized() const;                            // identity when of zero length
  static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  Quaternion operator*(const Quaternion& o) const;  // applies o first, then this
  Vector3 operator*(const Vector3& v) const;
};

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
  static Color White() { return {1, 1, 1, 1}; }
  static Color Black() { return {0, 0, 0, 1}; }
  static Color Clear() { return {0, 0, 0, 0}; }
  static Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

// A colour of four bytes, as mesh vertices carry it.
struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const Color32&, const Color32&) = default;
  // Each channel clamped to [0, 1] (NaN counts as 0) and rounded to the nearest byte.
  static Color32 FromColor(const Color& c) {
    auto byte = [](float v) { return static_cast<std::uint8_t>((v >= 0 ? (v <= 1 ? v : 1) : 0) * 255 + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
  }
};

// x, y is the minimum corner (bottom-left in UI space).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  Vector2 size() const { return {width, height}; }
  bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

// A half-line from `origin` along `direction` (normalised by whoever makes it).
struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::Forward();
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An axis-aligned box by its centre and half-size.
struct Bounds {
  Vector3 center;
  Vector3 extents;
  friend bool operator==(const Bounds&, const Bounds&) = default;
  Vector3 size() const { return extents * 2; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void SetMinMax(const Vector3& min, const Vector3& max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
  }
  // Grows the box to hold `point`.
  void Encapsulate(const Vector3& point) {
    const Vector3 lo = min(), hi = max();
    SetMinMax({std::fmin(lo.x, point.x), std::fmin(lo.y, point.y), std::fmin(lo.z, point.z)},
              {std::fmax(hi.x, point.x), std::fmax(hi.y, point.y), std::fmax(hi.z, point.z)});
  }
};

// Column-major storage: m[column][row]; points are column vectors (M * p).
struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static Matrix4x4 Identity() { return {}; }
  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector3 MultiplyPoint(const Vector3& p) const;   // with perspective divide
  Vector3 MultiplyPoint3x4(const Vector3& p) const;
  Vector3 MultiplyVector(const Vector3& v) const;
  Matrix4x4 Inverse() const;  // all zeros when singular
  float operator()(int row, int column) const { return m[column][row]; }
  float& operator()(int row, int column) { return m[column][row]; }
};

inline bool Approximately(float a, float b, float epsilon = 1e-5f) { return std::fabs(a - b) <= epsilon; }
inline bool Approximately(const Vector3& a, const Vector3& b, float epsilon = 1e-5f) {
  return Approximately(a.x, b.x, epsilon) && Approximately(a.y, b.y, epsilon) && Approximately(a.z, b.z, epsilon);
}
// The same rotation: q and -q count as equal.
inline bool Approximately(const Quaternion& a, const Quaternion& b, float epsilon = 1e-5f) {
  return std::fabs(std::fabs(Quaternion::Dot(a, b)) - 1) <= epsilon;
}

}  // namespace kova::platform
