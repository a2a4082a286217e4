/*
 * Copies a texture or a ready colour list into a picture that is checked once, on construction.
 * Both constructors end in the same checks, and GetPixelColor relies on them: sides of at least 1
 * and enough colours keep every clamped index inside _pixels.
 */
#include "debugtools/console/bitmap_data.h"

#include <algorithm>
#include <string>

#include "platform/core.h"
#include "platform/render.h"

namespace kova::Assets::Script::Module::DebugConsole {

namespace {

constexpr int kMaxSide = 65535;

std::vector<platform::Color> TexturePixels(const platform::Texture2D& texture) {
  std::vector<platform::Color> pixels;
  // Widened before multiplying: 65535 x 65535 would overflow an int.
  pixels.reserve(static_cast<std::size_t>(texture.width()) * texture.height());
  for (int y = 0; y < texture.height(); ++y)
    for (int x = 0; x < texture.width(); ++x) pixels.push_back(texture.GetPixel(x, y));
  return pixels;
}

}  // namespace

BitmapData::BitmapData(std::vector<platform::Color> pixels, int width, int height)
    : height(height), width(width), _pixels(std::move(pixels)) {
  if (width < 1 || width > kMaxSide) throw platform::ArgumentException("width must lie in 1..65535", "width");
  if (height < 1 || height > kMaxSide) throw platform::ArgumentException("height must lie in 1..65535", "height");
  // Tested after the sides, so neither cast can see a negative number. Surplus colours are
  // accepted.
  if (_pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    throw platform::ArgumentException("fewer pixels than width x height (" + std::to_string(_pixels.size()) + ")",
                                      "pixels");
}

BitmapData::BitmapData(const platform::Texture2D& texture)
    : BitmapData(TexturePixels(texture), texture.width(), texture.height()) {}

const platform::Color& BitmapData::GetPixelColor(int x, int y) const {
  // With width 10, x = 12 reads column 9 and x = -1 reads column 0.
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  return _pixels[static_cast<std::size_t>(y) * width + x];
}

}  // namespace kova::Assets::Script::Module::DebugConsole
