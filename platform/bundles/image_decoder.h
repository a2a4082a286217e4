// Pictures decoded into 8-bit RGBA pixels, for texture assets: PNG through libpng, JPEG
// through libjpeg, told apart by their first bytes. Pure: any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kova::platform {

enum class ImageFormat { Png, Jpeg };

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, the top row first
};

// A picture may be at most this wide and high, so a damaged header cannot ask for gigabytes.
inline constexpr int kMaxImageSide = 16384;

// By the signature: PNG's eight bytes, JPEG's FF D8 FF. None for anything else.
std::optional<ImageFormat> DetectImageFormat(std::span<const std::uint8_t> bytes);
// DecodingException naming `source` when the bytes are neither format, damaged, larger than
// kMaxImageSide or than Limits().pictureBytes of pixels (checked from the header, before any
// pixel memory is taken). A cut-off file fails before its full size is reserved. A picture
// without alpha decodes with alpha 255.
DecodedImage DecodeImage(std::span<const std::uint8_t> bytes, std::string_view source);

}  // namespace kova::platform
