/*
 * Copies decoded RGBA bytes into a new texture, flipping the rows on the way. LoadImageTexture
 * decodes first, so bad bytes throw before a texture is made.
 */
#include "platform/bundles/image_texture.h"

#include <utility>
#include <vector>

namespace kova::platform {

// Pictures decode with the top row first; textures keep the bottom row first.
Texture2D* MakeTexture(const DecodedImage& image, std::string name) {
  std::vector<Color32> pixels(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    // In a picture 3 rows high, y = 0 reads source row 2 and y = 2 reads source row 0.
    const std::uint8_t* row = image.rgba.data() + static_cast<std::size_t>(image.height - 1 - y) * image.width * 4;
    for (int x = 0; x < image.width; ++x, row += 4) {
      pixels[static_cast<std::size_t>(y) * image.width + x] = Color32{row[0], row[1], row[2], row[3]};
    }
  }
  return Object::Create<Texture2D>(image.width, image.height, std::move(pixels), true, std::move(name));
}

Texture2D* LoadImageTexture(std::span<const std::uint8_t> bytes, std::string name) {
  // The name is copied, not moved, because DecodeImage reads it too and the order of evaluating
  // the arguments is not fixed.
  return MakeTexture(DecodeImage(bytes, name), name);
}

}  // namespace kova::platform
