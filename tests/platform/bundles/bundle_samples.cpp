/*
 * Writes the files, archives and pictures that the bundle tests feed to the code under test, and
 * sets up the engine and folders for tests that need them. Pictures are encoded in memory and
 * returned as byte strings, so a test can cut or alter them before writing or decoding.
 * BundleFixture resets the application services before and after each test, so state does not
 * carry over.
 */
#include "tests/platform/bundles/bundle_samples.h"

#include <png.h>
#include <cstdio>
#include <jpeglib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/app.h"
#include "platform/codec.h"
#include "platform/reflection.h"

namespace kova::platform::testing {

// Missing parent folders are created, and an existing file is replaced. Binary mode keeps line
// ends and picture bytes exactly as given.
void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string; no error is raised.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteZip(const std::filesystem::path& file, const std::vector<std::pair<std::string, std::string>>& entries) {
  std::filesystem::create_directories(file.parent_path());
  ZipWriter zip(file);
  for (const auto& [name, bytes] : entries) zip.AddFile(name, std::string_view(bytes));
  // A zip keeps its directory at the end of the file, so the archive must be closed before anyone
  // reads it.
  zip.Close();
}

std::vector<std::uint8_t> PatternPixels(int width, int height) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The casts wrap at 256: at x = 7, y = 0 red is 259, stored as 3. Pixel (1, 0) becomes 37,
      // 1, 7, 254.
      rgba.push_back(static_cast<std::uint8_t>(x * 37 + y));
      rgba.push_back(static_cast<std::uint8_t>(y * 53 + x));
      rgba.push_back(static_cast<std::uint8_t>(x * y + 7));
      rgba.push_back(static_cast<std::uint8_t>(255 - x - y));
    }
  }
  return rgba;
}

std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer this call only reports the size needed; the second call writes the picture. The
  // row stride of 0 means rows without padding.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) throw std::runtime_error("png");
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) throw std::runtime_error("png");
  out.resize(size);
  return out;
}

std::string EncodeJpeg(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  // Starting from null and 0 makes libjpeg allocate the buffer, which the caller must then free.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> row;
  for (int x = 0; x < width; ++x) row.insert(row.end(), {r, g, b});
  while (info.next_scanline < info.image_height) {
    // One row serves the whole picture; jpeg_write_scanlines advances next_scanline, which ends
    // the loop.
    JSAMPROW line = row.data();
    jpeg_write_scanlines(&info, &line, 1);
  }
  // Buffer and size are final only after this call, so the copy has to follow it.
  jpeg_finish_compress(&info);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&info);
  // Destroying the compressor does not release the memory of the output buffer.
  std::free(buffer);
  return out;
}

// The field names registered here are those a template's JSON uses to set a BundleProbe.
void BundleFixture::SetUp() {
  EngineFixture::SetUp();
  ResetAppServices();
  folders_ = PointFoldersAt(temp_);
  Types::Register<BundleProbe, Behaviour>("Test.BundleProbe")
      .Field("level", &BundleProbe::level)
      .Field("label", &BundleProbe::label);
}

void BundleFixture::TearDown() {
  EngineFixture::TearDown();
  ResetAppServices();
}

// Warnings and plain log lines are left out.
std::vector<std::string> BundleFixture::Errors() const {
  std::vector<std::string> errors;
  for (const Console::Entry& entry : Console::Recent()) {
    if (entry.type == LogType::Error) errors.push_back(entry.text);
  }
  return errors;
}

}  // namespace kova::platform::testing
