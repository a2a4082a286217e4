// Md5Util: MD5 digests of texts, byte blocks and files, as 32 lower-case hexadecimal digits or
// 16 bytes. Keeps no state: any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kova {

class Md5Util {
 public:
  // Of the text's UTF-8 bytes. A failure of the digest reaches the caller.
  static std::string CreateMd5(std::string_view str);
  static std::array<std::uint8_t, 16> CreateMd5(std::span<const std::uint8_t> data);
  // Two lower-case hexadecimal digits per byte, no separators.
  static std::string FormatMd5(std::span<const std::uint8_t> data);
  // Of the file's bytes, read as a stream; none after a failure (a missing or unreadable file),
  // which is logged through GLog::Except.
  static std::optional<std::string> BuildFileMd5(const std::string& filename);
};

}  // namespace kova
