// MD5 digests (OpenSSL EVP) for signed addresses and download checks, as 16 bytes or as 32
// lower-case hexadecimal digits. Any thread.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/exception.h"

namespace kova::platform {

std::array<std::uint8_t, 16> Md5(std::span<const std::uint8_t> data);
std::string Md5Hex(std::span<const std::uint8_t> data);
std::string Md5Hex(std::string_view text);  // of its UTF-8 bytes
// The file is read in blocks, never whole; IOException when it cannot be read.
std::string Md5HexOfFile(const std::filesystem::path& file);
// Two lower-case hexadecimal digits per byte, no separators.
std::string HexLower(std::span<const std::uint8_t> bytes);

}  // namespace kova::platform
