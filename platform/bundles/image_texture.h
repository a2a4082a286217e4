// Textures from picture files: PNG or JPEG bytes decoded into a new readable texture of the
// picture's own size (rows turned so the bottom row comes first, as textures keep them).
// Main thread (it makes an engine object); DecodingException naming `name` on bad bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/bundles/image_decoder.h"
#include "platform/render/texture.h"

namespace kova::platform {

Texture2D* MakeTexture(const DecodedImage& image, std::string name);
Texture2D* LoadImageTexture(std::span<const std::uint8_t> bytes, std::string name);

}  // namespace kova::platform
