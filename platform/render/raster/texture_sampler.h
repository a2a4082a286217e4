// Inside the rasterizer: reads a texture's texels by its filter (point, else bilinear between
// the four nearest texel centres) and wrap mode (repeat or clamp), never outside the texel
// array, at fixed-point texel positions that a span steps by whole integers. Whatever the
// texture's readable flag says: this is the drawing copy (a Texture2D's pixels, a
// RenderTexture's frame).
#pragma once

#include <algorithm>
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
  bool valid() const {
    return !texels_.empty() && texels_.size() == static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  }

  // Positions have 16 bits of fraction with half a texel already taken off: FixedX(u) for a
  // texture coordinate, FixedStepX(du) for a step. Any position, however far outside, is
  // addressed by the wrap mode.
  std::int64_t FixedX(float u) const { return Fixed(Bring(u), width_); }
  std::int64_t FixedY(float v) const { return Fixed(Bring(v), height_); }
  std::int64_t FixedStepX(float du) const { return Step(du, width_); }
  std::int64_t FixedStepY(float dv) const { return Step(dv, height_); }

  [[gnu::always_inline]] Color32 SampleFixed(std::int64_t fx, std::int64_t fy) const {
    const std::int64_t x0 = fx >> 16, y0 = fy >> 16;
    const int tx = static_cast<int>((fx >> 8) & 255), ty = static_cast<int>((fy >> 8) & 255);
    if (point_) return At(Index(tx >= 128 ? x0 + 1 : x0, width_), Index(ty >= 128 ? y0 + 1 : y0, height_));
    const int ix0 = Index(x0, width_), ix1 = Index(x0 + 1, width_);
    const int iy0 = Index(y0, height_), iy1 = Index(y0 + 1, height_);
    const std::uint32_t bottom = Lerp(Word(ix0, iy0), Word(ix1, iy0), tx);
    const std::uint32_t top = Lerp(Word(ix0, iy1), Word(ix1, iy1), tx);
    const std::uint32_t mixed = Lerp(bottom, top, ty);
    Color32 out;
    std::memcpy(&out, &mixed, sizeof out);
    return out;
  }

  // A span at one texel row (its y step 0, as across an upright quad): the rows and their mix
  // are worked out once, and where the span stays inside the texture the columns need no
  // addressing either.
  struct Row {
    const Color32* bottom;
    const Color32* top;
    int ty;
  };
  Row RowAt(std::int64_t fy) const {
    const std::int64_t y0 = fy >> 16;
    return {texels_.data() + static_cast<std::size_t>(Index(y0, height_)) * static_cast<std::size_t>(width_),
            texels_.data() + static_cast<std::size_t>(Index(y0 + 1, height_)) * static_cast<std::size_t>(width_),
            static_cast<int>((fy >> 8) & 255)};
  }
  // The steps k in [0, count) of a span from fx by step whose position lies between the first
  // and the last texel centre (so the next column is inside too): [first, last], empty when
  // first > last.
  void InsideSteps(std::int64_t fx, std::int64_t step, int count, int& first, int& last) const {
    const std::int64_t limit = (static_cast<std::int64_t>(width_ - 1) << 16) - 1;  // the last allowed position
    std::int64_t lo = 0, hi = count - 1;
    if (point_ || limit < 0) {
      first = 1;
      last = 0;
      return;
    }
    if (step == 0) {
      if (fx < 0 || fx > limit) hi = -1;
    } else if (step > 0) {
      if (fx < 0) lo = std::max(lo, (-fx + step - 1) / step);
      hi = fx > limit ? -1 : std::min(hi, (limit - fx) / step);
    } else {
      if (fx > limit) lo = std::max(lo, (fx - limit - step - 1) / -step);
      hi = fx < 0 ? -1 : std::min(hi, fx / -step);
    }
    first = static_cast<int>(lo);
    last = static_cast<int>(hi);
  }
  [[gnu::always_inline]] Color32 SampleInside(const Row& row, std::int64_t fx) const {
    const auto x0 = static_cast<std::size_t>(fx >> 16);
    const int tx = static_cast<int>((fx >> 8) & 255);
    const std::uint32_t mixed = Lerp(Lerp(Word(row.bottom + x0), Word(row.bottom + x0 + 1), tx),
                                     Lerp(Word(row.top + x0), Word(row.top + x0 + 1), tx), row.ty);
    Color32 out;
    std::memcpy(&out, &mixed, sizeof out);
    return out;
  }

 private:
  static std::uint32_t Word(const Color32* texel) {
    std::uint32_t word;
    std::memcpy(&word, texel, sizeof word);
    return word;
  }
  static std::span<const Color32> TexelsOf(const Texture& texture) {
    if (const auto* t2d = dynamic_cast<const Texture2D*>(&texture)) return t2d->texels();
    if (const auto* target = dynamic_cast<const RenderTexture*>(&texture)) return target->frame().pixels();
    return {};
  }
  // Repeat keeps the fraction; clamp keeps a margin of one texture that still reaches the edge
  // texels. Either way the fixed-point numbers stay small, and NaN becomes 0.
  float Bring(float t) const {
    if (!(t == t)) return 0;
    if (repeat_) return t - std::floor(t);
    return t < -1 ? -1 : (t > 2 ? 2 : t);
  }
  static std::int64_t Fixed(float t, int size) {
    return static_cast<std::int64_t>(std::floor((static_cast<double>(t) * size - 0.5) * 65536));
  }
  static std::int64_t Step(float d, int size) {
    if (!std::isfinite(d)) return 0;
    const double step = static_cast<double>(d) * size * 65536;
    constexpr double kLimit = 1e12;  // texels per pixel far past any use; sums over a span stay exact
    return static_cast<std::int64_t>(step < -kLimit ? -kLimit : (step > kLimit ? kLimit : step));
  }
  int Index(std::int64_t i, int size) const {
    if (repeat_) {
      const auto m = static_cast<int>(i % size);
      return m < 0 ? m + size : m;
    }
    return i < 0 ? 0 : (i >= size ? size - 1 : static_cast<int>(i));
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
