// Inside the rasterizer: reads a texture's texels at texture coordinates, by its filter (point,
// else bilinear between the four nearest texel centres) and wrap mode (repeat or clamp), never
// outside the texel array. Whatever the texture's readable flag says: this is the drawing copy
// (a Texture2D's pixels, a RenderTexture's frame).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/render/render_texture.h"
#include "platform/render/texture.h"

namespace kova::platform::detail {

class TextureSampler {
 public:
  // A texture of another kind samples as nothing (not valid).
  explicit TextureSampler(const Texture& texture)
      : texels_(TexelsOf(texture)),
        width_(texture.width()),
        height_(texture.height()),
        repeat_(texture.wrapMode() == TextureWrapMode::Repeat),
        point_(texture.filterMode() == FilterMode::Point) {}

  // False when there is nothing to sample (an unloaded texture).
  bool valid() const { return texels_.size() == static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) &&
                              !texels_.empty(); }

  [[gnu::always_inline]] Color32 Sample(float u, float v) const {
    int x0, y0, tx, ty;
    if (repeat_) {
      Locate(Fraction(u), width_, x0, tx);
      Locate(Fraction(v), height_, y0, ty);
    } else {
      Locate(Hold(u), width_, x0, tx);
      Locate(Hold(v), height_, y0, ty);
    }
    if (point_) {
      // The texel the point falls in: the bilinear position rounded by its fraction.
      return At(Index(tx >= 128 ? x0 + 1 : x0, width_), Index(ty >= 128 ? y0 + 1 : y0, height_));
    }
    const int ix0 = Index(x0, width_), ix1 = Index(x0 + 1, width_);
    const int iy0 = Index(y0, height_), iy1 = Index(y0 + 1, height_);
    const std::uint32_t bottom = Lerp(Word(ix0, iy0), Word(ix1, iy0), tx);
    const std::uint32_t top = Lerp(Word(ix0, iy1), Word(ix1, iy1), tx);
    const std::uint32_t mixed = Lerp(bottom, top, ty);
    Color32 out;
    std::memcpy(&out, &mixed, sizeof out);
    return out;
  }

 private:
  static std::span<const Color32> TexelsOf(const Texture& texture) {
    if (const auto* t2d = dynamic_cast<const Texture2D*>(&texture)) return t2d->texels();
    if (const auto* target = dynamic_cast<const RenderTexture*>(&texture)) return target->frame().pixels();
    return {};
  }

  // Repeat keeps the fraction; clamp keeps a margin of one texture that still reaches the edge
  // texels. Either way the fixed-point numbers below stay far inside an int, and NaN becomes 0.
  static float Fraction(float t) {
    if (!(t == t)) return 0;
    return t - std::floor(t);
  }
  static float Hold(float t) {
    if (!(t >= -1)) return -1;  // NaN too
    return t > 2 ? 2 : t;
  }
  // The texel left of (below) the position and 8 bits of fraction towards the next, between
  // texel centres. t is at least -1: shifted by a whole texture the product is positive, so
  // truncation floors it.
  static void Locate(float t, int size, int& i, int& fraction) {
    const int shifted = static_cast<int>((t + 1) * static_cast<float>(size) * 256 - 128);
    const int fixed = shifted - size * 256;
    i = fixed >> 8;
    fraction = fixed & 255;
  }
  int Index(int i, int size) const {
    if (repeat_) {
      if (i < 0) return i + size;
      return i >= size ? i - size : i;
    }
    return i < 0 ? 0 : (i >= size ? size - 1 : i);
  }
  // Two channels at once in each half of a word: (p * (256 - t) + q * t) / 256 per byte.
  static std::uint32_t Lerp(std::uint32_t p, std::uint32_t q, int t) {
    const auto w = static_cast<std::uint32_t>(t), keep = 256 - w;
    const std::uint32_t rb = (((p & 0x00FF00FFu) * keep + (q & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const std::uint32_t ga = (((p >> 8) & 0x00FF00FFu) * keep + ((q >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return rb | ga;
  }
  std::uint32_t Word(int x, int y) const {
    std::uint32_t word;
    std::memcpy(&word, &texels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)],
                sizeof word);
    return word;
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
