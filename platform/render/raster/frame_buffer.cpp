/*
 * Half-open pixel rectangles, and the resizing, clearing and reading of a frame whose colour,
 * stencil and depth planes share one size and row layout. The clears cut their area to the frame
 * before touching rows, because the row accessors check nothing.
 */
#include "platform/render/raster/frame_buffer.h"

#include <algorithm>
#include <cmath>

namespace kova::platform {

// Rectangles that do not meet give an inverted result, which empty() reports: x [0, 4) and [6, 9)
// give [6, 4).
PixelRect PixelRect::Intersect(const PixelRect& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelRect PixelRect::Covering(const Rect& r) {
  // Far outside any frame, so the int conversions below stay defined for any float.
  static constexpr float kLimit = 1 << 24;
  // The first pixel whose centre is at or past v: 2.5 gives 2, 2.6 gives 3. Both ends use it, so
  // rectangles that only share an edge share no pixel.
  auto edge = [](float v) { return static_cast<int>(std::ceil(std::clamp(v - 0.5f, -kLimit, kLimit))); };
  // Negated comparisons refuse a NaN size as well.
  if (!(r.width > 0) || !(r.height > 0)) return {};
  return {edge(r.xMin()), edge(r.yMin()), edge(r.xMax()), edge(r.yMax())};
}

void FrameBuffer::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // An unchanged size keeps the old contents, so a caller wanting a blank frame must clear it.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  color_.assign(count, Color32{0, 0, 0, 0});
  stencil_.assign(count, 0);
  depth_.assign(count, 1.0f);
}

void FrameBuffer::Clear(const Color32& color, const PixelRect& area) {
  const PixelRect r = area.Intersect(bounds());
  if (r.empty()) return;
  for (int y = r.y0; y < r.y1; ++y) std::fill(Row(y) + r.x0, Row(y) + r.x1, color);
}

void FrameBuffer::ClearStencil(const PixelRect& area) {
  const PixelRect r = area.Intersect(bounds());
  if (r.empty()) return;
  for (int y = r.y0; y < r.y1; ++y) std::fill(StencilRow(y) + r.x0, StencilRow(y) + r.x1, std::uint8_t{0});
}

void FrameBuffer::ClearDepth(const PixelRect& area) {
  const PixelRect r = area.Intersect(bounds());
  if (r.empty()) return;
  for (int y = r.y0; y < r.y1; ++y) std::fill(DepthRow(y) + r.x0, DepthRow(y) + r.x1, 1.0f);
}

Color32 FrameBuffer::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  return Row(y)[x];
}

std::uint8_t FrameBuffer::Stencil(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return stencil_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

}  // namespace kova::platform
