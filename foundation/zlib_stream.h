// The zlib-stream compression of the byte buffer (header, deflate data, Adler-32 trailer),
// kept in one place until the platform's codec serves it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kova {

// The whole input as one zlib stream at zlib's default level.
std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> input);
// The bytes of the zlib stream at the start of `input`; what follows the stream's end is
// ignored. DecodingException for data that is not a zlib stream, a stream that does not end
// within the input, or one that would inflate past `maxSize` bytes.
std::vector<std::uint8_t> ZlibInflate(std::span<const std::uint8_t> input, std::size_t maxSize);

}  // namespace kova
