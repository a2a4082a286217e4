/*
 * Appends vertices and triangles for image shapes to the caller's VertexHelper. Sliced and
 * straight fills reduce to AddQuad calls; the other fills take a centre and an angle range from
 * RadialFor and build a triangle fan whose outline starts and ends at points from EdgePoint.
 * Nothing here clears the helper, so each shape reads the current vertex count first and offsets
 * its triangle indices by it.
 */
#include "platform/ui/graphics/image_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace kova::platform::detail {
namespace {

// One tolerance serves direction components, unit-square lengths and angles in degrees.
constexpr float kEpsilon = 1e-5f;
constexpr float kRadians = std::numbers::pi_v<float> / 180;

// A point of the unit square mapped into the rect, with its texture coordinates.
void AddMapped(VertexHelper& vh, const Vector2& n, const Rect& rect, const Vector4& uv, const Color32& color) {
  vh.AddVert({rect.x + n.x * rect.width, rect.y + n.y * rect.height, 0}, color,
             {std::lerp(uv.x, uv.z, n.x), std::lerp(uv.y, uv.w, n.y)});
}

// Where the ray from `centre` at `degrees` leaves the unit square.
Vector2 EdgePoint(const Vector2& centre, float degrees) {
  const Vector2 d = {std::cos(degrees * kRadians), std::sin(degrees * kRadians)};
  // The nearest wall in the ray's direction wins: from (0.5, 0.5) at 45 degrees both walls give t
  // = 0.707, which lands on (1, 1). Components within kEpsilon of zero are skipped. At 90 degrees
  // the computed cosine is a tiny negative number, and from centre (0, 0) it would otherwise give
  // t = 0 and collapse the point onto the centre.
  float t = std::numeric_limits<float>::max();
  if (d.x > kEpsilon) t = std::min(t, (1 - centre.x) / d.x);
  if (d.x < -kEpsilon) t = std::min(t, -centre.x / d.x);
  if (d.y > kEpsilon) t = std::min(t, (1 - centre.y) / d.y);
  if (d.y < -kEpsilon) t = std::min(t, -centre.y / d.y);
  const Vector2 p = centre + d * t;
  return {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
}

// std::fmod keeps the sign of its first argument, so -90 stays -90 there and becomes 270 by the
// addition.
float Wrap360(float degrees) {
  const float m = std::fmod(degrees, 360.0f);
  return m < 0 ? m + 360 : m;
}

struct Radial {
  Vector2 centre;
  float low, high;  // degrees, counter-clockwise from +x
};

Radial RadialFor(int method, int origin) {
  // Keeps the index inside the four-entry tables for any int; 5 becomes 1 and -1 becomes 3.
  origin &= 3;
  // Each range covers just the angles that point into the square from its centre: from the corner
  // (0, 1) that is -90 (down) to 0 (right).
  if (method == 2) {  // around a corner
    constexpr std::array<Radial, 4> corners = {{{{0, 0}, 0, 90}, {{0, 1}, -90, 0}, {{1, 1}, 180, 270}, {{1, 0}, 90, 180}}};
    return corners[static_cast<std::size_t>(origin)];
  }
  if (method == 3) {  // around an edge's middle
    constexpr std::array<Radial, 4> edges = {
        {{{0.5f, 0}, 0, 180}, {{0, 0.5f}, -90, 90}, {{0.5f, 1}, 180, 360}, {{1, 0.5f}, 90, 270}}};
    return edges[static_cast<std::size_t>(origin)];
  }
  // Any method other than 2 and 3 ends up here as a full turn around the middle.
  constexpr std::array<float, 4> starts = {-90, 0, 90, 180};  // bottom, right, top, left
  const float start = starts[static_cast<std::size_t>(origin)];
  return {{0.5f, 0.5f}, start, start + 360};
}

// The part of the unit square swept from the origin side, as a fan around the centre.
void AddRadial(VertexHelper& vh, const Rect& rect, const Vector4& uv, int method, int origin, bool clockwise,
               float amount, const Color32& color) {
  const Radial radial = RadialFor(method, origin);
  const float sweep = (radial.high - radial.low) * amount;
  // A clockwise sweep starts at the high end and runs down: with a range of 0 to 90 and amount 0.5
  // it goes from 90 to 45.
  const float from = clockwise ? radial.high : radial.low;
  const float to = clockwise ? from - sweep : from + sweep;
  // The corners strictly inside the sweep, in sweep order.
  std::vector<std::pair<float, Vector2>> corners;
  for (const Vector2 corner : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}) {
    const Vector2 v = corner - radial.centre;
    // A corner that is itself the centre has no direction to measure.
    if (v.Magnitude() < kEpsilon) continue;
    const float angle = std::atan2(v.y, v.x) / kRadians;
    // Degrees travelled from the start to this corner, in the direction of the sweep. Corners at
    // either end are left out because EdgePoint already yields those points. For a full
    // counter-clockwise turn from -90, the corner (1, 0) lies at -45 and so comes first, at 45.
    const float along = Wrap360(clockwise ? from - angle : angle - from);
    if (along > kEpsilon && along < sweep - kEpsilon) corners.emplace_back(along, corner);
  }
  std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  std::vector<Vector2> outline = {EdgePoint(radial.centre, from)};
  for (const auto& [along, corner] : corners) outline.push_back(corner);
  outline.push_back(EdgePoint(radial.centre, to));

  const int start = vh.currentVertCount();
  AddMapped(vh, radial.centre, rect, uv, color);
  for (const Vector2& p : outline) AddMapped(vh, p, rect, uv, color);
  const int points = static_cast<int>(outline.size());
  // Vertex `start` is the centre and the outline follows it, so n outline points give n - 1
  // triangles. A full turn from the bottom has six points (the start, four corners, the start
  // again) and five triangles.
  for (int i = 1; i < points; ++i) vh.AddTriangle(start, start + i, start + i + 1);
}

}  // namespace

void AddQuad(VertexHelper& vh, const Rect& rect, const Vector4& uv, const Color32& color) {
  const int start = vh.currentVertCount();
  vh.AddVert({rect.xMin(), rect.yMin(), 0}, color, {uv.x, uv.y});
  vh.AddVert({rect.xMin(), rect.yMax(), 0}, color, {uv.x, uv.w});
  vh.AddVert({rect.xMax(), rect.yMax(), 0}, color, {uv.z, uv.w});
  vh.AddVert({rect.xMax(), rect.yMin(), 0}, color, {uv.z, uv.y});
  // Both triangles run clockwise with y up and share the diagonal from the minimum to the maximum
  // corner.
  vh.AddTriangle(start, start + 1, start + 2);
  vh.AddTriangle(start + 2, start + 3, start);
}

void AddSliced(VertexHelper& vh, const Rect& rect, const Vector4& borders, const Vector4& outer, const Vector4& inner,
               bool fillCenter, const Color32& color) {
  // Four cut lines on each axis make a 3 by 3 grid. With x from 0 to 100, a left border of 10 and
  // a right one of 20, the cuts are 0, 10, 80 and 100.
  const std::array<float, 4> xs = {rect.xMin(), rect.xMin() + borders.x, rect.xMax() - borders.z, rect.xMax()};
  const std::array<float, 4> ys = {rect.yMin(), rect.yMin() + borders.y, rect.yMax() - borders.w, rect.yMax()};
  const std::array<float, 4> us = {outer.x, inner.x, inner.z, outer.z};
  const std::array<float, 4> vs = {outer.y, inner.y, inner.w, outer.w};
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t j = 0; j < 3; ++j) {
      if (!fillCenter && i == 1 && j == 1) continue;
      const Rect cell = {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      // A zero border leaves an empty row or column, and borders that together exceed the rect
      // make the middle one negative; neither is drawn.
      if (cell.width <= 0 || cell.height <= 0) continue;
      AddQuad(vh, cell, {us[i], vs[j], us[i + 1], vs[j + 1]}, color);
    }
  }
}

void AddFilled(VertexHelper& vh, const Rect& rect, const Vector4& uv, int method, int origin, bool clockwise,
               float amount, const Color32& color) {
  if (amount <= 0) return;
  // Method 0 fills along x and 1 along y, each with one quad; other methods are radial.
  if (method == 0 || method == 1) {
    const bool horizontal = method == 0;
    const bool fromEnd = (origin & 1) == 1;  // right, or top
    Rect part = rect;
    Vector4 partUV = uv;
    if (horizontal) {
      // The texture range is cut in the same proportion as the rect, so filling uncovers the
      // picture instead of squeezing it. With x from 0 to 200, u from 0 to 1 and amount 0.25 from
      // the right, the quad spans x 150 to 200 and u 0.75 to 1.
      part.width = rect.width * amount;
      const float uWidth = (uv.z - uv.x) * amount;
      if (fromEnd) {
        part.x = rect.xMax() - part.width;
        partUV.x = uv.z - uWidth;
      } else {
        partUV.z = uv.x + uWidth;
      }
    } else {
      part.height = rect.height * amount;
      const float vHeight = (uv.w - uv.y) * amount;
      if (fromEnd) {
        part.y = rect.yMax() - part.height;
        partUV.y = uv.w - vHeight;
      } else {
        partUV.w = uv.y + vHeight;
      }
    }
    AddQuad(vh, part, partUV, color);
    return;
  }
  AddRadial(vh, rect, uv, method, origin, clockwise, amount, color);
}

}  // namespace kova::platform::detail
