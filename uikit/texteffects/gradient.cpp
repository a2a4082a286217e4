/*
 * Recolours a mesh by height: one walk over the triangle stream finds the lowest and highest
 * vertex, a second mixes the two stored colours by each vertex's place between them, and the
 * stream then replaces the mesh. The setters only store a colour and mark the graphic dirty; the
 * new colour shows when the mesh is rebuilt.
 */
#include "uikit/texteffects/gradient.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kova {

using platform::Color;
using platform::Color32;

namespace {

Color ToColor(const Color32& c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

// Each channel interpolated and cut to a byte.
Color32 Lerp(const Color32& a, const Color32& b, float t) {
  auto channel = [t](std::uint8_t from, std::uint8_t to) {
    // The byte difference is computed as int and may be negative: 200 to 100 at 0.25 gives 175.
    // The cast drops the fraction, so 0 to 255 at 0.5 gives 127. It needs t within 0 to 1, or the
    // result may not fit a byte.
    return static_cast<std::uint8_t>(static_cast<float>(from) + static_cast<float>(to - from) * t);
  };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

}  // namespace

Color Gradient::TopColor() const { return ToColor(_topColor); }
Color Gradient::BottomColor() const { return ToColor(_bottomColor); }

void Gradient::SetTopColor(const Color& color) {
  _topColor = Color32::FromColor(color);
  SetGraphicDirty();
}

void Gradient::SetBottomColor(const Color& color) {
  _bottomColor = Color32::FromColor(color);
  SetGraphicDirty();
}

void Gradient::ModifyMesh(platform::VertexHelper& vh) {
  if (!IsActive()) return;
  std::vector<platform::UIVertex> stream;
  vh.GetUIVertexStream(stream);
  if (stream.empty()) return;
  float bottom = stream[0].position.y, top = stream[0].position.y;
  for (const auto& v : stream) {
    bottom = std::min(bottom, v.position.y);
    top = std::max(top, v.position.y);
  }
  const float height = top - bottom;
  for (auto& v : stream) {
    float t = height > 0 ? std::clamp((v.position.y - bottom) / height, 0.0f, 1.0f) : 0.0f;
    // NaN passes through clamp unchanged and fails this comparison; converting it to a byte would
    // be undefined.
    if (!(t >= 0)) t = 0;  // a height that is not finite
    v.color = Lerp(_bottomColor, _topColor, t);
  }
  vh.Clear();
  vh.AddUIVertexTriangleStream(stream);
}

}  // namespace kova
