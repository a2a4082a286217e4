// libjpeg beside the console's JPEG encoder in tests and benchmarks: decode a file to RGB bytes,
// encode RGB bytes baseline 4:4:4 with the float DCT at a quality, and cut a file into segments.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace kova::testing {

struct DecodedJpeg {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // rows from the top
};

// Empty rgb when libjpeg refuses the file.
DecodedJpeg DecodeJpeg(const std::vector<std::uint8_t>& file);
std::vector<std::uint8_t> EncodeJpegWithLibjpeg(const std::vector<std::uint8_t>& rgb, int width, int height,
                                                int quality);

struct JpegSegment {
  int marker = 0;                   // 0xFFxx
  std::vector<std::uint8_t> body;   // after the length word; empty for SOI and EOI
};
// The marker segments up to SOS, then SOS, then EOI; the entropy-coded data is in `data`.
struct JpegLayout {
  std::vector<JpegSegment> segments;
  std::vector<std::uint8_t> data;
};
JpegLayout SplitJpeg(const std::vector<std::uint8_t>& file);

}  // namespace kova::testing
