// Inside the rasterizer: reads a texture's texels at texture coordinates, by its filter (point,
// else bilinear between the four nearest texel centres) and wrap mode (repeat or clamp), never
// outside the texel array. Whatever the texture's readable flag says: this is the drawing copy.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>

#include "platform/render/texture.h"

namespace kova::platform::detail {

class TextureSampler {
 public:
  explicit TextureSampler(const Texture2D& texture)
      : texels_(texture.texels()),
        width_(texture.width()),
        height_(texture.height()),
        repeat_(texture.wrapMode() == TextureWrapMode::Repeat),
        point_(texture.filterMode() == FilterMode::Point) {}

  // False when there is nothing to sample (an unloaded texture).
  bool valid() const { return texels_.size() == static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) &&
                              !texels_.empty(); }

  Color32 Sample(float u, float v) const {
    u = Bring(u);
    v = Bring(v);
    if (point_) {
      return At(Index(static_cast<int>(std::floor(u * static_cast<float>(width_))), width_),
                Index(static_cast<int>(std::floor(v * static_cast<float>(height_))), height_));
    }
    // 8 bits of fraction between texel centres.
    const int fx = static_cast<int>(std::floor((u * static_cast<float>(width_) - 0.5f) * 256));
    const int fy = static_cast<int>(std::floor((v * static_cast<float>(height_) - 0.5f) * 256));
    const int x0 = fx >> 8, y0 = fy >> 8;
    const int tx = fx & 255, ty = fy & 255;
    const int ix0 = Index(x0, width_), ix1 = Index(x0 + 1, width_);
    const int iy0 = Index(y0, height_), iy1 = Index(y0 + 1, height_);
    const Color32 a = At(ix0, iy0), b = At(ix1, iy0), c = At(ix0, iy1), d = At(ix1, iy1);
    auto mix = [tx, ty](int p, int q, int r, int s) {
      const int bottom = p * (256 - tx) + q * tx;
      const int top = r * (256 - tx) + s * tx;
      return static_cast<std::uint8_t>((bottom * (256 - ty) + top * ty + 32768) >> 16);
    };
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
  }

 private:
  // Repeat keeps the fraction; clamp keeps a margin that still reaches the edge texels. Either
  // way the fixed-point products above stay far inside an int, and NaN becomes 0.
  float Bring(float t) const {
    if (!(t == t)) return 0;
    if (repeat_) return t - std::floor(t);
    return t < -1 ? -1 : (t > 2 ? 2 : t);
  }
  int Index(int i, int size) const {
    if (repeat_) {
      const int m = i % size;
      return m < 0 ? m + size : m;
    }
    return i < 0 ? 0 : (i >= size ? size - 1 : i);
  }
  Color32 At(int x, int y) const {
    return texels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
  }

  std::span<const Color32> texels_;
  int width_;
  int height_;
  bool repeat_;
  bool point_;
};

}  // namespace kova::platform::detail
