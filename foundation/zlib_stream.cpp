/*
 * Compresses in a single call into a worst-case buffer, and inflates in a loop whose output grows
 * up to the caller's limit. The loop keeps one z_stream alive and tracks its position in both
 * buffers with `consumed` and `produced`. Once the output is full at the limit, a one-byte probe
 * tells a stream that ends exactly there from one that goes on.
 */
#include "foundation/zlib_stream.h"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <limits>

#include "platform/core/exception.h"

namespace kova {

std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> input) {
  // uLong is 32 bits wide on some platforms, where the casts below would cut a larger size short.
  if (input.size() > std::numeric_limits<uLong>::max()) throw platform::ArgumentException("Input too large", "buffer");
  // `size` goes into compress2 as the buffer's capacity and comes back as the compressed length,
  // hence the resize at the end.
  uLongf size = compressBound(static_cast<uLong>(input.size()));
  std::vector<std::uint8_t> output(size);
  const int result = compress2(output.data(), &size, input.data(), static_cast<uLong>(input.size()), Z_DEFAULT_COMPRESSION);
  if (result != Z_OK) throw platform::InvalidOperationException(fmt::format("zlib compression failed ({})", result));
  output.resize(size);
  return output;
}

std::vector<std::uint8_t> ZlibInflate(std::span<const std::uint8_t> input, std::size_t maxSize) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) throw platform::InvalidOperationException("zlib could not start inflating");
  // Declared only after inflateInit succeeded; it frees zlib's state on every way out, the throws
  // included.
  struct End {
    z_stream* s;
    ~End() { inflateEnd(s); }
  } end{&stream};

  // A first guess of four times the input keeps regrowth rare for ordinary bodies.
  std::vector<std::uint8_t> output(std::min(maxSize, std::max<std::size_t>(input.size() * 4, 1024)));
  std::size_t produced = 0;
  std::size_t consumed = 0;
  for (;;) {
    if (produced == output.size() && output.size() < maxSize) {
      // With 100 input bytes and a limit of 3000 the buffer goes 1024, 2048, 3000. A limit of 0
      // leaves it empty and leads straight to the probe.
      output.resize(std::min(maxSize, std::max<std::size_t>(output.size() * 2, 1024)));
    }
    if (produced == output.size()) {
      // At the limit: the stream may still end here, but any further byte is one too many.
      std::uint8_t probe = 0;
      stream.next_in = const_cast<Bytef*>(input.data() + consumed);
      stream.avail_in = static_cast<uInt>(std::min<std::size_t>(input.size() - consumed, std::numeric_limits<uInt>::max()));
      stream.next_out = &probe;
      stream.avail_out = 1;
      const int result = inflate(&stream, Z_NO_FLUSH);
      // Ended with the probe byte unused: the output fits the limit exactly.
      if (result == Z_STREAM_END && stream.avail_out == 1) break;
      if (stream.avail_out == 0) {
        throw platform::DecodingException(fmt::format("The zlib stream inflates past {} bytes", maxSize));
      }
      throw platform::DecodingException("The data is not a complete zlib stream");
    }
    // zlib counts in uInt, so larger buffers are handed over in pieces across rounds.
    const std::size_t inChunk = std::min<std::size_t>(input.size() - consumed, std::numeric_limits<uInt>::max());
    const std::size_t outChunk = std::min<std::size_t>(output.size() - produced, std::numeric_limits<uInt>::max());
    stream.next_in = const_cast<Bytef*>(input.data() + consumed);
    stream.avail_in = static_cast<uInt>(inChunk);
    stream.next_out = output.data() + produced;
    stream.avail_out = static_cast<uInt>(outChunk);
    const int result = inflate(&stream, Z_NO_FLUSH);
    // zlib leaves the unused amounts in avail_in and avail_out: 100 offered and 30 left means 70
    // consumed.
    consumed += inChunk - stream.avail_in;
    produced += outChunk - stream.avail_out;
    if (result == Z_STREAM_END) break;
    if (result == Z_MEM_ERROR) throw platform::InvalidOperationException("zlib ran out of memory");
    // Z_BUF_ERROR only means no progress was possible, so it is left to the growth step or the
    // check below.
    if (result != Z_OK && result != Z_BUF_ERROR) {
      throw platform::DecodingException(fmt::format("The data is not a valid zlib stream: {}",
                                                    stream.msg ? stream.msg : "bad data"));
    }
    // Room was left, so inflating stopped for want of input: the stream never ends.
    if (stream.avail_out != 0 && consumed == input.size()) {
      throw platform::DecodingException("The zlib stream ends before its end mark");
    }
  }
  output.resize(produced);
  return output;
}

}  // namespace kova
