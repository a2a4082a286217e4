#include "platform/render/raster/rasterizer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/render/raster/texture_sampler.h"

namespace kova::platform {
namespace {

// Vertex positions snap to 1/256 pixel, so shared edges are decided exactly (integer edge
// functions) and two triangles of a quad never both draw, or both miss, a pixel on their edge.
constexpr int kSubBits = 8;
constexpr std::int64_t kSub = 1 << kSubBits;
constexpr float kMaxCoordinate = 1 << 20;  // pixels; far past any frame, inside the fixed-point range

struct FixedPoint {
  std::int64_t x, y;
};

std::optional<FixedPoint> Snap(const RasterVertex& v) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) return std::nullopt;
  const float x = std::clamp(v.x, -kMaxCoordinate, kMaxCoordinate);
  const float y = std::clamp(v.y, -kMaxCoordinate, kMaxCoordinate);
  return FixedPoint{std::llround(x * kSub), std::llround(y * kSub)};
}

// Positive on the left of a -> b (counter-clockwise inside), in squared sub-pixel units.
std::int64_t Edge(const FixedPoint& a, const FixedPoint& b, std::int64_t px, std::int64_t py) {
  return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// A pixel centre exactly on an edge belongs to the triangle for which this edge runs upward
// (or leftward when flat); the neighbour sharing the edge sees it reversed and leaves it.
std::int64_t EdgeBias(const FixedPoint& a, const FixedPoint& b) {
  const std::int64_t dy = b.y - a.y, dx = b.x - a.x;
  return (dy > 0 || (dy == 0 && dx < 0)) ? 0 : -1;
}

bool StencilPasses(const StencilState& s, std::uint8_t stored) {
  const int ref = s.reference & s.readMask, value = stored & s.readMask;
  switch (s.compare) {
    case CompareFunction::Never: return false;
    case CompareFunction::Less: return ref < value;
    case CompareFunction::Equal: return ref == value;
    case CompareFunction::LessEqual: return ref <= value;
    case CompareFunction::Greater: return ref > value;
    case CompareFunction::NotEqual: return ref != value;
    case CompareFunction::GreaterEqual: return ref >= value;
    case CompareFunction::Disabled:
    case CompareFunction::Always: return true;
  }
  return true;
}

std::uint8_t StencilApply(const StencilState& s, std::uint8_t stored) {
  int value = stored;
  switch (s.pass) {
    case StencilOp::Keep: return stored;
    case StencilOp::Zero: value = 0; break;
    case StencilOp::Replace: value = s.reference; break;
    case StencilOp::IncrementSaturate: value = std::min(255, value + 1); break;
    case StencilOp::DecrementSaturate: value = std::max(0, value - 1); break;
    case StencilOp::Invert: value = ~value & 255; break;
    case StencilOp::IncrementWrap: value = (value + 1) & 255; break;
    case StencilOp::DecrementWrap: value = (value - 1) & 255; break;
  }
  return static_cast<std::uint8_t>((stored & ~s.writeMask) | (value & s.writeMask));
}

std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(v <= 0 ? 0 : (v >= 255 ? 255 : v + 0.5f)); }

// Narrows [from, to] to the pixel offsets where an edge value e + step * offset is not negative;
// false when none is left.
bool Span(std::int64_t e, std::int64_t step, int& from, int& to) {
  if (step == 0) return e >= 0 && from <= to;
  if (step > 0) {
    if (e < 0) {
      const std::int64_t first = (-e + step - 1) / step;
      if (first > to) return false;
      if (first > from) from = static_cast<int>(first);
    }
  } else {
    if (e < 0) return false;
    const std::int64_t last = e / -step;
    if (last < to) to = static_cast<int>(last);
  }
  return from <= to;
}

// What is interpolated across a triangle.
struct Attributes {
  float u = 0, v = 0, z = 0, q = 1;
  Color color;

  // The values at barycentric weights w1 (of b) and w2 (of c).
  void SetAt(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, float w1, float w2) {
    u = a.u + (b.u - a.u) * w1 + (c.u - a.u) * w2;
    v = a.v + (b.v - a.v) * w1 + (c.v - a.v) * w2;
    z = a.z + (b.z - a.z) * w1 + (c.z - a.z) * w2;
    q = a.q + (b.q - a.q) * w1 + (c.q - a.q) * w2;
    color.r = a.color.r + (b.color.r - a.color.r) * w1 + (c.color.r - a.color.r) * w2;
    color.g = a.color.g + (b.color.g - a.color.g) * w1 + (c.color.g - a.color.g) * w2;
    color.b = a.color.b + (b.color.b - a.color.b) * w1 + (c.color.b - a.color.b) * w2;
    color.a = a.color.a + (b.color.a - a.color.a) * w1 + (c.color.a - a.color.a) * w2;
  }
  // The change for a change dw1, dw2 of the weights.
  void SetDelta(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, float dw1, float dw2) {
    u = (b.u - a.u) * dw1 + (c.u - a.u) * dw2;
    v = (b.v - a.v) * dw1 + (c.v - a.v) * dw2;
    z = (b.z - a.z) * dw1 + (c.z - a.z) * dw2;
    q = (b.q - a.q) * dw1 + (c.q - a.q) * dw2;
    color.r = (b.color.r - a.color.r) * dw1 + (c.color.r - a.color.r) * dw2;
    color.g = (b.color.g - a.color.g) * dw1 + (c.color.g - a.color.g) * dw2;
    color.b = (b.color.b - a.color.b) * dw1 + (c.color.b - a.color.b) * dw2;
    color.a = (b.color.a - a.color.a) * dw1 + (c.color.a - a.color.a) * dw2;
  }
  void Add(const Attributes& d, bool uniformColor) {
    u += d.u;
    v += d.v;
    z += d.z;
    q += d.q;
    if (uniformColor) return;
    color.r += d.color.r;
    color.g += d.color.g;
    color.b += d.color.b;
    color.a += d.color.a;
  }
};

class TriangleDrawer {
 public:
  TriangleDrawer(FrameBuffer& frame, const RasterState& state)
      : frame_(frame), state_(state), clip_(state.clip.Intersect(frame.bounds())) {
    if (state.texture != nullptr) sampler_.emplace(*state.texture);
    stencilTest_ = state.stencil.compare != CompareFunction::Always && state.stencil.compare != CompareFunction::Disabled;
    stencilWrite_ = state.stencil.pass != StencilOp::Keep && state.stencil.writeMask != 0;
  }

  bool CanDraw() const { return !clip_.empty() && (!sampler_ || sampler_->valid()); }

  void Draw(const RasterVertex& v0, const RasterVertex& v1, const RasterVertex& v2) {
    auto p0 = Snap(v0), p1 = Snap(v1), p2 = Snap(v2);
    if (!p0 || !p1 || !p2) return;
    const RasterVertex* a = &v0;
    const RasterVertex* b = &v1;
    const RasterVertex* c = &v2;
    std::int64_t area = Edge(*p0, *p1, p2->x, p2->y);
    if (area == 0) return;
    if (area < 0) {  // both windings draw (the UI does not cull)
      std::swap(p1, p2);
      std::swap(b, c);
      area = -area;
    }
    const std::int64_t minX = std::min({p0->x, p1->x, p2->x}), maxX = std::max({p0->x, p1->x, p2->x});
    const std::int64_t minY = std::min({p0->y, p1->y, p2->y}), maxY = std::max({p0->y, p1->y, p2->y});
    // Pixel i's centre is at (i + 0.5) * kSub.
    auto firstPixel = [](std::int64_t v) { return static_cast<int>((v - kSub / 2 + kSub - 1) >> kSubBits); };
    auto lastPixel = [](std::int64_t v) { return static_cast<int>((v - kSub / 2) >> kSubBits); };
    const int x0 = std::max(clip_.x0, firstPixel(minX)), x1 = std::min(clip_.x1 - 1, lastPixel(maxX));
    const int y0 = std::max(clip_.y0, firstPixel(minY)), y1 = std::min(clip_.y1 - 1, lastPixel(maxY));
    if (x0 > x1 || y0 > y1) return;

    // Attributes step linearly across the triangle: their values at the first pixel centre of
    // a row come from the edge functions there, then they advance by their x gradient.
    const double invArea = 1.0 / static_cast<double>(area);
    const std::int64_t bias0 = EdgeBias(*p1, *p2), bias1 = EdgeBias(*p2, *p0), bias2 = EdgeBias(*p0, *p1);
    const std::int64_t step0 = -(p2->y - p1->y) * kSub, step1 = -(p0->y - p2->y) * kSub, step2 = -(p1->y - p0->y) * kSub;
    const float dw1 = static_cast<float>(static_cast<double>(step1) * invArea);
    const float dw2 = static_cast<float>(static_cast<double>(step2) * invArea);
    Attributes dx;
    dx.SetDelta(*a, *b, *c, dw1, dw2);
    const bool uniform = a->color == b->color && a->color == c->color;
    const std::int64_t stepX = sampler_ ? sampler_->FixedStepX(dx.u) : 0;
    const std::int64_t stepY = sampler_ ? sampler_->FixedStepY(dx.v) : 0;
    // Nothing but blending: white texels as they are, one colour without a texture, or
    // texels times one colour (a colour over one, from a doubled tint, saturates per pixel below).
    const bool withinOne = a->color.r <= 1 && a->color.g <= 1 && a->color.b <= 1 && a->color.a <= 1;
    const bool simple = uniform && withinOne && !state_.perspective && !state_.gray && !stencilTest_ &&
                        !stencilWrite_ && state_.colorMask == ColorWriteMask::All && !state_.depthTest &&
                        state_.blend == BlendMode::Alpha;
    const bool plain = simple && (!sampler_ || a->color == Color::White());
    const bool tinted = simple && sampler_ && !plain;
    for (int y = y0; y <= y1; ++y) {
      const std::int64_t py = y * kSub + kSub / 2, px = x0 * kSub + kSub / 2;
      const std::int64_t e0 = Edge(*p1, *p2, px, py), e1 = Edge(*p2, *p0, px, py), e2 = Edge(*p0, *p1, px, py);
      int from = 0, to = x1 - x0;  // pixel offsets from x0, inclusive
      if (!Span(e0 + bias0, step0, from, to) || !Span(e1 + bias1, step1, from, to) || !Span(e2 + bias2, step2, from, to)) {
        continue;
      }
      const float w1 = static_cast<float>(static_cast<double>(e1 + step1 * from) * invArea);
      const float w2 = static_cast<float>(static_cast<double>(e2 + step2 * from) * invArea);
      Attributes at;
      at.SetAt(*a, *b, *c, w1, w2);
      Color32* row = frame_.Row(y) + x0;
      std::uint8_t* stencil = frame_.StencilRow(y) + x0;
      float* depth = frame_.DepthRow(y) + x0;
      std::int64_t fx = sampler_ ? sampler_->FixedX(at.u) : 0, fy = sampler_ ? sampler_->FixedY(at.v) : 0;
      if (plain && sampler_) {  // the common sprite: texels as they are, blended by their alpha
        ForEachTexel(from, to, fx, fy, stepX, stepY, [row](int i, const Color32& t) { BlendTexel(t, row[i]); });
        continue;
      }
      if (tinted) {  // a sprite in one colour: texels times that colour
        const Color32 c = Color32::FromColor(at.color);
        const int r = c.r + (c.r >> 7), g = c.g + (c.g >> 7), b = c.b + (c.b >> 7), al = c.a + (c.a >> 7);
        ForEachTexel(from, to, fx, fy, stepX, stepY, [=](int i, const Color32& t) {
          BlendTexel({static_cast<std::uint8_t>((t.r * r) >> 8), static_cast<std::uint8_t>((t.g * g) >> 8),
                      static_cast<std::uint8_t>((t.b * b) >> 8), static_cast<std::uint8_t>((t.a * al) >> 8)},
                     row[i]);
        });
        continue;
      }
      if (plain && !sampler_) {  // a plain coloured shape
        const Color32 c = Color32::FromColor(at.color);
        for (int i = from; i <= to; ++i) BlendTexel(c, row[i]);
        continue;
      }
      for (int i = from; i <= to; ++i, at.Add(dx, uniform), fx += stepX, fy += stepY) {
        if (stencilTest_ && !StencilPasses(state_.stencil, stencil[i])) continue;
        if (state_.depthTest) {
          if (!(at.z >= 0 && at.z <= 1 && at.z < depth[i])) continue;
          depth[i] = at.z;
        }
        Color color = at.color;
        std::int64_t sx = fx, sy = fy;
        if (state_.perspective) {
          const float w = at.q != 0 ? 1 / at.q : 0;
          color = {color.r * w, color.g * w, color.b * w, color.a * w};
          if (sampler_) {
            sx = sampler_->FixedX(at.u * w);
            sy = sampler_->FixedY(at.v * w);
          }
        }
        if (sampler_) {
          const Color32 t = sampler_->SampleFixed(sx, sy);
          constexpr float k = 1.0f / 255;
          color.r *= t.r * k;
          color.g *= t.g * k;
          color.b *= t.b * k;
          color.a *= t.a * k;
        }
        Shade(color, row[i], stencil[i]);
      }
    }
  }

 private:
  // Calls texel(i, sample) for the pixels from..to of a span starting at texel position fx, fy:
  // on one texel row (an upright quad) the rows are found once and, inside the texture, the
  // columns need no addressing.
  template <class F>
  [[gnu::always_inline]] void ForEachTexel(int from, int to, std::int64_t fx, std::int64_t fy, std::int64_t stepX,
                                           std::int64_t stepY, F texel) const {
    int inFirst = 1, inLast = 0;
    if (stepY == 0) sampler_->InsideSteps(fx, stepX, to - from + 1, inFirst, inLast);
    const detail::TextureSampler::Row rows = sampler_->RowAt(fy);
    for (int k = 0, i = from; i <= to; ++i, ++k, fx += stepX, fy += stepY) {
      texel(i, k >= inFirst && k <= inLast ? sampler_->SampleInside(rows, fx) : sampler_->SampleFixed(fx, fy));
    }
  }

  static void BlendTexel(const Color32& t, Color32& pixel) {
    if (t.a == 255) {
      pixel = t;
      return;
    }
    if (t.a == 0) return;
    const int a = t.a + (t.a >> 7), keep = 256 - a;  // 0 to 256
    pixel.r = static_cast<std::uint8_t>((t.r * a + pixel.r * keep) >> 8);
    pixel.g = static_cast<std::uint8_t>((t.g * a + pixel.g * keep) >> 8);
    pixel.b = static_cast<std::uint8_t>((t.b * a + pixel.b * keep) >> 8);
    pixel.a = static_cast<std::uint8_t>(t.a + ((pixel.a * keep) >> 8));
  }

  void Shade(Color color, Color32& pixel, std::uint8_t& stencil) const {
    if (state_.gray) {
      const float l = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
      color.r = color.g = color.b = l;
    }
    const float alpha = std::clamp(color.a, 0.0f, 1.0f);
    if (!(alpha >= kAlphaDiscard)) return;
    // A tint above one (twice "_TintColor") saturates before blending, as an 8-bit target does.
    color.r = std::clamp(color.r, 0.0f, 1.0f);
    color.g = std::clamp(color.g, 0.0f, 1.0f);
    color.b = std::clamp(color.b, 0.0f, 1.0f);
    if (stencilWrite_) stencil = StencilApply(state_.stencil, stencil);
    const int mask = state_.colorMask;
    if (mask == 0) return;
    if (state_.blend == BlendMode::Additive) {
      if (mask & ColorWriteMask::Red) pixel.r = Channel(color.r * alpha * 255 + pixel.r);
      if (mask & ColorWriteMask::Green) pixel.g = Channel(color.g * alpha * 255 + pixel.g);
      if (mask & ColorWriteMask::Blue) pixel.b = Channel(color.b * alpha * 255 + pixel.b);
      return;
    }
    const float keep = 1 - alpha;
    if (mask & ColorWriteMask::Red) pixel.r = Channel(color.r * alpha * 255 + pixel.r * keep);
    if (mask & ColorWriteMask::Green) pixel.g = Channel(color.g * alpha * 255 + pixel.g * keep);
    if (mask & ColorWriteMask::Blue) pixel.b = Channel(color.b * alpha * 255 + pixel.b * keep);
    if (mask & ColorWriteMask::Alpha) pixel.a = Channel(alpha * 255 + pixel.a * keep);
  }

  FrameBuffer& frame_;
  const RasterState& state_;
  PixelRect clip_;
  std::optional<detail::TextureSampler> sampler_;
  bool stencilTest_ = false;
  bool stencilWrite_ = false;
};

}  // namespace

void DrawTriangles(FrameBuffer& frame, std::span<const RasterVertex> vertices, std::span<const int> indices,
                   const RasterState& state) {
  TriangleDrawer drawer(frame, state);
  if (!drawer.CanDraw()) return;
  const auto count = static_cast<int>(vertices.size());
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= count || i1 >= count || i2 >= count) continue;
    drawer.Draw(vertices[static_cast<std::size_t>(i0)], vertices[static_cast<std::size_t>(i1)],
                vertices[static_cast<std::size_t>(i2)]);
  }
}

}  // namespace kova::platform
