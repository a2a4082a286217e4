/*
 * Stores texels row after row in one vector (index y * width + x) and reads, writes and filters
 * them on the CPU. The base constructor checks the size before the vector is allocated, so a bad
 * size throws before memory is asked for. Pixel reads, SetPixel and ReadPixels first call
 * RequireReadable, while both SetPixels32 forms check sizes instead. Unload empties the vector and
 * clears the readable flag together, so the guarded methods throw and do not index an empty
 * vector.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/console.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/render_texture.h"

namespace kova::platform {
namespace {

constexpr int kWhiteSize = 4;

// The remainder keeps the sign of i, so a negative one is moved up by size: in a width of 4, index
// -1 becomes 3 when repeating and 0 when clamped.
int Wrap(int i, int size, TextureWrapMode mode) {
  if (mode == TextureWrapMode::Clamp) return std::clamp(i, 0, size - 1);
  const int m = i % size;
  return m < 0 ? m + size : m;
}

Color ToColor(const Color32& c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

}  // namespace

// When both sides are out of range, the exception names the width.
Texture::Texture(std::string name, int width, int height) : Object(std::move(name)), width_(width), height_(height) {
  if (width < 1 || height < 1 || width > kMaxTextureSide || height > kMaxTextureSide) {
    throw ArgumentOutOfRangeException(fmt::format("A texture of {} x {} pixels cannot be made (sides 1 to {})", width,
                                                  height, kMaxTextureSide),
                                      width < 1 || width > kMaxTextureSide ? "width" : "height");
  }
}

Texture2D::Texture2D(int width, int height, bool readable, std::string name)
    : Texture(std::move(name), width, height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32{0, 0, 0, 0}),
      readable_(readable) {}

Texture2D::Texture2D(int width, int height, std::vector<Color32> pixels, bool readable, std::string name)
    : Texture(std::move(name), width, height), readable_(readable) {
  // Works for an unreadable texture too, because SetPixels32 checks only the pixel count.
  SetPixels32(std::move(pixels));
}

// The unnamed bool is ignored, and the texture is readable whatever the format. RGB24 starts as
// opaque black, matching the alpha of 255 that ReadPixels stores for it; other formats start
// transparent.
Texture2D::Texture2D(int width, int height, TextureFormat format, bool, std::string name)
    : Texture2D(width, height, true, std::move(name)) {
  format_ = format;
  if (format == TextureFormat::RGB24) std::fill(pixels_.begin(), pixels_.end(), Color32{0, 0, 0, 255});
}

Texture2D* Texture2D::whiteTexture() {
  static Ref<Texture2D> white;
  // Made again if the shared texture was destroyed. Every caller gets the same object, so a write
  // to it shows everywhere it is used.
  if (!white) {
    white = Object::Create<Texture2D>(kWhiteSize, kWhiteSize,
                                      std::vector<Color32>(kWhiteSize * kWhiteSize, Color32{255, 255, 255, 255}), true,
                                      "White Texture");
  }
  return white.Get();
}

Color Texture2D::GetPixel(int x, int y) const {
  RequireReadable();
  return ToColor(Texel(x, y));
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  RequireReadable();
  // Texel centres lie at half positions, hence the 0.5: in a width of 4, u = 0.5 gives x = 1.5, an
  // even mix of texels 1 and 2.
  const float x = u * static_cast<float>(width()) - 0.5f;
  const float y = v * static_cast<float>(height()) - 0.5f;
  // floor and not a plain cast, which rounds toward 0: x = -0.5 must give texel -1 with a weight
  // of 0.5, and Texel then wraps the -1.
  const float fx0 = std::floor(x), fy0 = std::floor(y);
  const float tx = x - fx0, ty = y - fy0;
  const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
  const Color bottom = Color::Lerp(ToColor(Texel(x0, y0)), ToColor(Texel(x0 + 1, y0)), tx);
  const Color top = Color::Lerp(ToColor(Texel(x0, y0 + 1)), ToColor(Texel(x0 + 1, y0 + 1)), tx);
  return Color::Lerp(bottom, top, ty);
}

// The reference shows the live storage, so a caller that needs the pixels past a later write or
// Unload must copy them.
const std::vector<Color32>& Texture2D::GetPixels32() const {
  RequireReadable();
  return pixels_;
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
  RequireReadable();
  // Writes outside the texture are dropped, whereas GetPixel wraps or clamps the same coordinates.
  if (x < 0 || y < 0 || x >= width() || y >= height()) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(x)] =
      Color32::FromColor(color);
}

void Texture2D::SetPixels32(std::vector<Color32> pixels) {
  const std::size_t expected = static_cast<std::size_t>(width()) * static_cast<std::size_t>(height());
  // Checked before the move, so a refused vector leaves the old pixels in place.
  if (pixels.size() != expected) {
    throw ArgumentException(fmt::format("{} pixels given for a texture of {} x {}", pixels.size(), width(), height()),
                            "pixels");
  }
  pixels_ = std::move(pixels);
}

void Texture2D::SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> pixels) {
  // The whole block is checked before the first row is copied, so a refused one changes nothing.
  // The empty test refuses writes into an unloaded texture, which still reports its old width and
  // height.
  if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > width() || y + blockHeight > height() ||
      pixels.size() != static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight) ||
      pixels_.empty()) {
    throw ArgumentException(fmt::format("A block of {} x {} at ({}, {}) with {} pixels does not fit '{}'", blockWidth,
                                        blockHeight, x, y, pixels.size(), name()),
                            "pixels");
  }
  for (int row = 0; row < blockHeight; ++row) {
    std::copy_n(pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(blockWidth), blockWidth,
                pixels_.data() + static_cast<std::size_t>(y + row) * static_cast<std::size_t>(width()) + x);
  }
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
  RequireReadable();
  const RenderTexture* target = RenderTexture::active();
  const FrameBuffer& screen = target != nullptr ? target->frame() : FrameRenderer::Get().ScreenFrame();
  const PixelRect from = PixelRect::Covering(source);
  // Source pixel (x, y) lands on (x - from.x0 + destX, y - from.y0 + destY).
  const int dx = destX - from.x0, dy = destY - from.y0;
  const PixelRect dest = PixelRect{0, 0, width(), height()};
  // The texture's bounds are moved back by (dx, dy) so that all three rectangles are in source
  // coordinates. With a width of 100, from.x0 = 30 and destX = 90, dx is 60 and the texture covers
  // source columns -60 to 39, so columns 30 to 39 are read into 90 to 99.
  const PixelRect kept = from.Intersect(screen.bounds()).Intersect({dest.x0 - dx, dest.y0 - dy, dest.x1 - dx, dest.y1 - dy});
  if (kept != from) {
    Console::Warning(fmt::format("ReadPixels on '{}': ({}, {}, {}, {}) reaches outside the screen or the texture; "
                                 "that part is left out",
                                 name(), source.x, source.y, source.width, source.height));
  }
  if (kept.empty()) return;
  for (int y = kept.y0; y < kept.y1; ++y) {
    const Color32* row = screen.Row(y);
    Color32* out = pixels_.data() + static_cast<std::size_t>(y + dy) * static_cast<std::size_t>(width());
    for (int x = kept.x0; x < kept.x1; ++x) {
      Color32 c = row[x];
      // Reduces the texel to what the format keeps: RGB24 loses the source alpha, Alpha8 loses the
      // colour.
      if (format_ == TextureFormat::RGB24) c.a = 255;
      if (format_ == TextureFormat::Alpha8) c = {255, 255, 255, c.a};
      out[x + dx] = c;
    }
  }
}

void Texture2D::Unload() {
  pixels_.clear();
  // clear alone keeps the capacity, so this asks for the memory to be given back.
  pixels_.shrink_to_fit();
  readable_ = false;
}

void Texture2D::RequireReadable() const {
  if (!readable_) {
    throw InvalidOperationException(
        fmt::format("Texture '{}' is not readable: its pixels are not kept on the CPU side", name()));
  }
}

// Callers check readability first, since there is nothing to index after Unload. Wrapping both
// coordinates keeps the index inside the vector for any x and y.
const Color32& Texture2D::Texel(int x, int y) const {
  const int px = Wrap(x, width(), wrapMode());
  const int py = Wrap(y, height(), wrapMode());
  return pixels_[static_cast<std::size_t>(py) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(px)];
}

}  // namespace kova::platform
