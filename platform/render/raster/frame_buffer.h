// A software frame: 8-bit RGBA colour, an 8-bit stencil and a depth (0 near to 1 far) per pixel, rows from the bottom up
// (pixel (0, 0) is the bottom-left, as screen points and texture pixels count). Plain data for
// the rasterizer; whoever owns it decides when it is drawn. Any thread, one user at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace kova::platform {

// Whole pixels, [x0, x1) x [y0, y1); empty when x1 <= x0 or y1 <= y0.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  PixelRect Intersect(const PixelRect& o) const;
  // The pixels whose centres lie inside `r` (a pixel is in when its centre is, or on the
  // bottom or left edge).
  static PixelRect Covering(const Rect& r);
};

class FrameBuffer {
 public:
  FrameBuffer() = default;
  FrameBuffer(int width, int height) { Resize(width, height); }

  // Keeps nothing when the size changes: transparent black, stencil 0, depth 1. Negative sizes
  // count as 0.
  void Resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  PixelRect bounds() const { return {0, 0, width_, height_}; }

  // Inside `area` (cut to the frame).
  void Clear(const Color32& color, const PixelRect& area);
  void ClearStencil(const PixelRect& area);
  void ClearDepth(const PixelRect& area);

  Color32* Row(int y) { return color_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
  const Color32* Row(int y) const {
    return color_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
  }
  std::uint8_t* StencilRow(int y) {
    return stencil_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
  }
  float* DepthRow(int y) { return depth_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
  // Outside the frame: transparent black.
  Color32 Pixel(int x, int y) const;
  std::uint8_t Stencil(int x, int y) const;
  const std::vector<Color32>& pixels() const { return color_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Color32> color_;
  std::vector<std::uint8_t> stencil_;
  std::vector<float> depth_;
};

}  // namespace kova::platform
