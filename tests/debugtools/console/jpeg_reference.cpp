/*
 * Runs libjpeg's decoder and compressor on byte vectors and cuts a JPEG file into its marker
 * segments, so that files can be compared part by part. Both libjpeg wrappers move one scanline at
 * a time over packed rows of three bytes a pixel. Decoding turns a libjpeg error into an empty
 * result; splitting reads the bytes itself, without libjpeg.
 */
#include "tests/debugtools/console/jpeg_reference.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace kova::testing {

namespace {

// base must stay the first member: libjpeg hands back a pointer to it, and OnError casts that to
// the whole struct to reach jump.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

// libjpeg does not allow error_exit to return, and its default ends the process, so this one jumps
// back into DecodeJpeg.
void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

}  // namespace

DecodedJpeg DecodeJpeg(const std::vector<std::uint8_t>& file) {
  DecodedJpeg out;
  jpeg_decompress_struct info{};
  ErrorManager error{};
  info.err = jpeg_std_error(&error.base);
  error.base.error_exit = OnError;
  if (setjmp(error.jump) != 0) {
    jpeg_destroy_decompress(&info);
    return {};
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), file.size());
  jpeg_read_header(&info, TRUE);
  // Has to come after jpeg_read_header, which sets the default, and before jpeg_start_decompress,
  // which uses it.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out.rgb.data() + static_cast<std::size_t>(info.output_scanline) * out.width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return out;
}

std::vector<std::uint8_t> EncodeJpegWithLibjpeg(const std::vector<std::uint8_t>& rgb, int width, int height,
                                                int quality) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  info.dct_method = JDCT_FLOAT;
  // jpeg_set_defaults halves the chroma resolution both ways; factors of 1 give 4:4:4.
  for (int c = 0; c < 3; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<std::uint8_t*>(rgb.data()) + static_cast<std::size_t>(info.next_scanline) * width * 3;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  // buffer and size are final only after jpeg_finish_compress. The memory comes from malloc and is
  // not released by jpeg_destroy_compress, hence the free below.
  std::vector<std::uint8_t> file(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return file;
}

JpegLayout SplitJpeg(const std::vector<std::uint8_t>& file) {
  JpegLayout layout;
  std::size_t pos = 0;
  const auto word = [&file](std::size_t at) { return file[at] << 8 | file[at + 1]; };
  while (pos + 4 <= file.size()) {
    const int marker = word(pos);
    if (marker == 0xFFD8) {
      layout.segments.push_back({marker, {}});
      pos += 2;
      continue;
    }
    const std::size_t length = static_cast<std::size_t>(word(pos + 2));
    // The length counts its own two bytes but not the marker: an APP0 length of 16 gives a body of
    // 14 bytes and a step of 18.
    layout.segments.push_back({marker, {file.begin() + pos + 4, file.begin() + pos + 2 + length}});
    pos += 2 + length;
    // After SOS come entropy-coded bytes without a length, so the rest is taken as data up to the
    // last two bytes.
    if (marker == 0xFFDA) break;
  }
  if (file.size() >= pos + 2) {
    layout.data.assign(file.begin() + pos, file.end() - 2);
    layout.segments.push_back({word(file.size() - 2), {}});
  }
  return layout;
}

}  // namespace kova::testing
