// PNG encoding of textures and frames through libpng: 8-bit RGB for RGB24 textures, 8-bit RGBA
// otherwise; the picture's top row is the texture's top (its last row). Pure: any thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math.h"

namespace kova::platform {

class Texture2D;

// InvalidOperationException for a texture that is not readable.
std::vector<std::uint8_t> EncodeToPNG(const Texture2D& texture);
// Pixels row by row from the bottom; `withAlpha` false writes RGB. ArgumentException unless
// there are width * height pixels of a positive size.
std::vector<std::uint8_t> EncodePixelsToPNG(std::span<const Color32> pixels, int width, int height, bool withAlpha);

}  // namespace kova::platform
