#include "platform/codec/zlib_stream.h"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <string>

#include "platform/core/exception.h"

namespace kova::platform {
namespace {

constexpr std::size_t kBlock = 4096;

// Ends the inflate stream however the loop leaves.
struct InflateStream {
  z_stream z{};
  InflateStream() {
    if (inflateInit(&z) != Z_OK) throw DecodingException("zlib could not start inflating");
  }
  ~InflateStream() { inflateEnd(&z); }
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;
};

}  // namespace

std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<std::uint8_t> out(size);
  const int rc = compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION);
  if (rc != Z_OK) throw InvalidOperationException(fmt::format("zlib could not compress: error {}", rc));
  out.resize(size);
  return out;
}

InflateResult ZlibInflate(std::span<const std::uint8_t> stream, std::size_t maxOutput) {
  InflateStream s;
  InflateResult result;
  std::vector<std::uint8_t>& out = result.bytes;
  // Inflating goes straight into the result. A first guess of four times the input keeps
  // regrowth rare; the limit caps every size.
  out.resize(std::min(maxOutput, std::max(stream.size() * 4, kBlock)));
  std::size_t produced = 0;
  std::uint8_t probe = 0;  // at the limit: one more byte shows the stream goes past it
  const std::uint8_t* next = stream.data();
  std::size_t left = stream.size();
  for (;;) {
    if (s.z.avail_in == 0 && left > 0) {
      // avail_in is 32 bits wide: feed very large inputs in pieces.
      const std::size_t piece = std::min<std::size_t>(left, 1u << 30);
      s.z.next_in = const_cast<Bytef*>(next);
      s.z.avail_in = static_cast<uInt>(piece);
      next += piece;
      left -= piece;
    }
    if (produced == out.size() && out.size() < maxOutput) {
      out.resize(std::min(maxOutput, std::max(out.size() * 2, kBlock)));
    }
    const bool atLimit = produced == out.size();
    const std::size_t room = atLimit ? 1 : std::min<std::size_t>(out.size() - produced, 1u << 30);
    s.z.next_out = atLimit ? &probe : out.data() + produced;
    s.z.avail_out = static_cast<uInt>(room);
    const int rc = inflate(&s.z, Z_NO_FLUSH);
    const std::size_t got = room - s.z.avail_out;
    if (atLimit && got > 0) {
      throw DecodingException(fmt::format("zlib stream inflates to more than {} bytes", maxOutput));
    }
    if (!atLimit) produced += got;
    if (rc == Z_STREAM_END) break;
    if (rc == Z_BUF_ERROR) {
      // No progress is possible: every input byte is used and the stream has not ended.
      throw DecodingException(
          fmt::format("zlib stream is truncated: it ends after {} bytes without its end marker", stream.size()));
    }
    if (rc != Z_OK) {
      const std::string reason = s.z.msg != nullptr ? std::string(s.z.msg) : fmt::format("error {}", rc);
      throw DecodingException(fmt::format("zlib stream is damaged at input byte {}: {}", s.z.total_in, reason));
    }
  }
  out.resize(produced);
  result.consumed = static_cast<std::size_t>(s.z.total_in);
  return result;
}

}  // namespace kova::platform
