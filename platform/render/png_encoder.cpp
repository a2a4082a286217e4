/*
 * Copies pixels into tightly packed 8-bit rows, top row first, and runs them through libpng into a
 * byte vector in memory. EncodeToPNG only supplies the pixels, the size and whether alpha is kept;
 * the size check and the encoding happen in EncodePixelsToPNG.
 */
#include "platform/render/png_encoder.h"

#include <png.h>

#include <csetjmp>

#include <fmt/format.h>

#include "platform/core.h"
#include "platform/render/texture.h"

namespace kova::platform {
namespace {

// libpng calls this for each piece of output; the io pointer is the vector registered with
// png_set_write_fn.
void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Swallows libpng's warnings, which would otherwise go to stderr. Errors keep the default handler,
// which jumps.
void Ignore(png_structp, png_const_charp) {}

}  // namespace

std::vector<std::uint8_t> EncodeToPNG(const Texture2D& texture) {
  return EncodePixelsToPNG(texture.GetPixels32(), texture.width(), texture.height(),
                           texture.format() != TextureFormat::RGB24);
}

std::vector<std::uint8_t> EncodePixelsToPNG(std::span<const Color32> pixels, int width, int height, bool withAlpha) {
  // Sizes below 1 are refused first, so the casts to size_t cannot turn a negative into a huge
  // count.
  if (width < 1 || height < 1 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw ArgumentException(fmt::format("{} pixels cannot make a {} x {} picture", pixels.size(), width, height), "pixels");
  }
  const int channels = withAlpha ? 4 : 3;
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * channels);
  for (int y = 0; y < height; ++y) {
    // Flips the picture: with height 3, output row 0 reads source row 2.
    const Color32* from = pixels.data() + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width);
    std::uint8_t* to = rows.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * channels;
    for (int x = 0; x < width; ++x, to += channels) {
      to[0] = from[x].r;
      to[1] = from[x].g;
      to[2] = from[x].b;
      if (withAlpha) to[3] = from[x].a;
    }
  }

  std::vector<std::uint8_t> out;
  // libpng's errors jump back to the setjmp below (no C++ exception crosses its C frames);
  // the guard releases its structures either way.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Ignore);
  if (png == nullptr) throw InvalidOperationException("PNG encoding failed: out of memory");
  png_infop info = png_create_info_struct(png);
  // Set up before info is checked, so png is released even when info could not be created.
  struct Guard {
    png_structp& png;
    png_infop& info;
    ~Guard() { png_destroy_write_struct(&png, &info); }
  } guard{png, info};
  if (info == nullptr) throw InvalidOperationException("PNG encoding failed: out of memory");
  // setjmp returns 0 at first; a later libpng error comes back here with a nonzero value. It has
  // to run before the writing calls below.
  if (setjmp(png_jmpbuf(png))) throw InvalidOperationException("PNG encoding failed");
  png_set_write_fn(png, &out, Append, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, rows.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * channels);
  }
  png_write_end(png, info);
  return out;
}

}  // namespace kova::platform
