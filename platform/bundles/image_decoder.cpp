#include "platform/bundles/image_decoder.h"

#include <fmt/format.h>
#include <png.h>
// libjpeg's header needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <string>

#include "platform/core/exception.h"
#include "platform/core/limits.h"

namespace kova::platform {
namespace {

[[noreturn]] void Fail(std::string_view source, std::string_view what) {
  throw DecodingException(fmt::format("{}: {}", source, what));
}

// The most RGBA bytes one byte of PNG can become: deflate expands at most 1032 times, and a
// pixel of one bit becomes four bytes. A file far too short for its size is cut off.
constexpr std::uint64_t kMaxPngExpansion = 1032 * 32;

// Why a picture of this size is refused, or empty.
std::string SizeProblem(std::uint64_t width, std::uint64_t height) {
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) {
    return fmt::format("a picture of {}x{} pixels is not supported", width, height);
  }
  if (width * height * 4 > Limits().pictureBytes) {
    return fmt::format("a picture of {}x{} pixels needs more than the limit of {} bytes (picture-bytes)", width, height,
                       Limits().pictureBytes);
  }
  return {};
}

void CheckSize(std::uint64_t width, std::uint64_t height, std::string_view source) {
  if (const std::string problem = SizeProblem(width, height); !problem.empty()) Fail(source, problem);
}

DecodedImage DecodePng(std::span<const std::uint8_t> bytes, std::string_view source) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
    Fail(source, fmt::format("damaged PNG ({})", image.message));
  }
  // From here on the image holds libpng's reader until a finish or a free.
  struct Guard {
    png_image& image;
    ~Guard() { png_image_free(&image); }
  } guard{image};
  CheckSize(image.width, image.height, source);
  image.format = PNG_FORMAT_RGBA;
  if (PNG_IMAGE_SIZE(image) / kMaxPngExpansion > bytes.size()) {
    Fail(source, fmt::format("damaged PNG (cut off: {} bytes cannot hold {}x{} pixels)", bytes.size(), image.width,
                             image.height));
  }
  DecodedImage out{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) == 0) {
    Fail(source, fmt::format("damaged PNG ({})", image.message));
  }
  return out;
}

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  info->err->format_message(info, error->message);
  std::longjmp(error->jump, 1);
}

void IgnoreJpegMessage(j_common_ptr) {}

// The libjpeg part, in a frame of its own that holds nothing with a destructor, so that the
// long jump of an error skips no C++ clean-up (`problem` is the caller's). False with `error`
// set on failure, or `problem` for a size that is refused.
bool RunJpegDecoder(std::span<const std::uint8_t> bytes, DecodedImage* out, JpegError* error, std::string* problem) {
  jpeg_decompress_struct info{};
  info.err = jpeg_std_error(&error->manager);
  error->manager.error_exit = OnJpegError;
  error->manager.output_message = IgnoreJpegMessage;
  if (setjmp(error->jump) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  *problem = SizeProblem(info.image_width, info.image_height);
  if (!problem->empty()) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  out->width = static_cast<int>(info.output_width);
  out->height = static_cast<int>(info.output_height);
  const std::size_t stride = std::size_t{info.output_width} * 4;
  // The pixels grow with the rows decoded, and a cut-off file (libjpeg warns where its data
  // ends) stops there: its full size is never reserved.
  while (info.output_scanline < info.output_height && error->manager.num_warnings == 0) {
    const std::size_t needed = stride * (info.output_scanline + 1);
    if (out->rgba.size() < needed) {
      try {
        out->rgba.resize(std::min(stride * info.output_height, std::max(needed, out->rgba.size() * 2)));
      } catch (...) {
        jpeg_destroy_decompress(&info);
        throw;
      }
    }
    JSAMPROW row = out->rgba.data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  if (error->manager.num_warnings != 0) {
    info.err->format_message(reinterpret_cast<j_common_ptr>(&info), error->message);
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_finish_decompress(&info);
  // libjpeg only warns about corrupt or truncated data and fills in grey: that is damage too.
  const bool damaged = error->manager.num_warnings != 0;
  if (damaged) info.err->format_message(reinterpret_cast<j_common_ptr>(&info), error->message);
  jpeg_destroy_decompress(&info);
  return !damaged;
}

DecodedImage DecodeJpeg(std::span<const std::uint8_t> bytes, std::string_view source) {
  DecodedImage out;
  JpegError error{};
  std::string problem;
  if (!RunJpegDecoder(bytes, &out, &error, &problem)) {
    if (!problem.empty()) Fail(source, problem);
    Fail(source, fmt::format("damaged JPEG ({})", error.message));
  }
  return out;
}

}  // namespace

std::optional<ImageFormat> DetectImageFormat(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= sizeof kPng && std::equal(std::begin(kPng), std::end(kPng), bytes.begin())) {
    return ImageFormat::Png;
  }
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return ImageFormat::Jpeg;
  return std::nullopt;
}

DecodedImage DecodeImage(std::span<const std::uint8_t> bytes, std::string_view source) {
  const auto format = DetectImageFormat(bytes);
  if (!format) Fail(source, "neither a PNG nor a JPEG picture");
  return *format == ImageFormat::Png ? DecodePng(bytes, source) : DecodeJpeg(bytes, source);
}

}  // namespace kova::platform
