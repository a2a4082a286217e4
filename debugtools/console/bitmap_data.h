// BitmapData: the picture the JPEG encoder reads, colours with components 0..1, row by row from
// the bottom row up (a texture's order). GetPixelColor clamps its coordinates into the picture,
// which is how the encoder pads blocks past the right and bottom edges.
#pragma once

#include <vector>

#include "platform/math.h"

namespace kova::platform {
class Texture2D;
}

namespace kova::Assets::Script::Module::DebugConsole {

class BitmapData {
 public:
  // ArgumentException for a side below 1 or above 65,535 pixels, or fewer than width x height
  // colours (a JPEG frame header holds each side in 16 bits).
  BitmapData(std::vector<platform::Color> pixels, int width, int height);
  // The texture's size and pixels; its pixel reads raise for an unreadable texture.
  explicit BitmapData(const platform::Texture2D& texture);

  const platform::Color& GetPixelColor(int x, int y) const;
  // Row y (0 at the bottom), `width` colours; y must lie in 0..height-1.
  const platform::Color* Row(int y) const { return _pixels.data() + static_cast<std::size_t>(y) * width; }

  int height;
  int width;

 private:
  std::vector<platform::Color> _pixels;
};

}  // namespace kova::Assets::Script::Module::DebugConsole
