// zlib streams (zlib header, deflate data, Adler-32 trailer), as the byte buffer's
// compression and the compressed socket frames use them. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "platform/core/exception.h"

namespace kova::platform {

// The zlib stream of `data` at zlib's default level, as compress2 makes it.
std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> data);

struct InflateResult {
  std::vector<std::uint8_t> bytes;
  std::size_t consumed = 0;  // input bytes up to the end of the stream; bytes after it are not read
};

inline constexpr std::size_t kNoOutputLimit = std::numeric_limits<std::size_t>::max();

// Inflates one zlib stream, stopping at its end. A stream that is cut short, damaged, or
// would inflate to more than `maxOutput` bytes raises DecodingException.
InflateResult ZlibInflate(std::span<const std::uint8_t> stream, std::size_t maxOutput = kNoOutputLimit);

}  // namespace kova::platform
