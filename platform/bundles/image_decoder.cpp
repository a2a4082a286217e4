#include "platform/bundles/image_decoder.h"

#include <fmt/format.h>
#include <png.h>
// libjpeg's header needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <string>

#include "platform/core/exception.h"

namespace kova::platform {
namespace {

[[noreturn]] void Fail(std::string_view source, std::string_view what) {
  throw DecodingException(fmt::format("{}: {}", source, what));
}

void CheckSize(std::uint64_t width, std::uint64_t height, std::string_view source) {
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) {
    Fail(source, fmt::format("a picture of {}x{} pixels is not supported", width, height));
  }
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
// long jump of an error skips no C++ clean-up. False with `error` set on failure.
bool RunJpegDecoder(std::span<const std::uint8_t> bytes, DecodedImage* out, JpegError* error) {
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
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxImageSide ||
      info.image_height > kMaxImageSide) {
    std::snprintf(error->message, sizeof error->message, "a picture of %ux%u pixels is not supported",
                  info.image_width, info.image_height);
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  out->width = static_cast<int>(info.output_width);
  out->height = static_cast<int>(info.output_height);
  const std::size_t stride = std::size_t{info.output_width} * 4;
  try {
    out->rgba.resize(stride * info.output_height);
  } catch (...) {
    jpeg_destroy_decompress(&info);
    throw;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out->rgba.data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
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
  if (!RunJpegDecoder(bytes, &out, &error)) Fail(source, fmt::format("damaged JPEG ({})", error.message));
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
