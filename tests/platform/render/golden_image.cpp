/*
 * Compares a rendered frame with a stored PNG and keeps the frame on disk when they disagree. The
 * checks run from cheap to costly: the golden must exist, then have the frame's size, then agree
 * pixel by pixel. Each of these failures writes the frame through WriteNew before returning its
 * message, and a match deletes what an earlier failure left.
 */
#include "tests/platform/render/golden_image.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/bundles/image_decoder.h"
#include "platform/render/png_encoder.h"

namespace kova::platform::testing {
namespace {

void WriteNew(const FrameBuffer& frame, const std::filesystem::path& path) {
  const std::vector<std::uint8_t> png = EncodePixelsToPNG(frame.pixels(), frame.width(), frame.height(), false);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

}  // namespace

::testing::AssertionResult MatchesGolden(const FrameBuffer& frame, const std::string& name,
                                         const std::filesystem::path& folder) {
  const std::filesystem::path golden = folder / (name + ".png");
  const std::filesystem::path fresh = folder / (name + ".new.png");
  std::ifstream in(golden, std::ios::binary);
  if (!in) {
    WriteNew(frame, fresh);
    return ::testing::AssertionFailure() << "no golden " << golden << "; the frame is in " << fresh;
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const DecodedImage image = DecodeImage(bytes, golden.string());
  // The loop below steps through the decoded image with the frame's width and height, so unequal
  // sizes must return here or it would read the wrong pixels or past the buffer.
  if (image.width != frame.width() || image.height != frame.height()) {
    WriteNew(frame, fresh);
    return ::testing::AssertionFailure() << golden << " is " << image.width << " x " << image.height << ", the frame "
                                         << frame.width() << " x " << frame.height() << "; the frame is in " << fresh;
  }
  int differing = 0;
  for (int y = 0; y < frame.height(); ++y) {
    // The decoded image starts with its top row and the frame counts from the bottom, so in a
    // frame 120 high y = 0 reads row 119. Each pixel takes four bytes.
    const std::uint8_t* row = image.rgba.data() + static_cast<std::size_t>(frame.height() - 1 - y) * frame.width() * 4;
    for (int x = 0; x < frame.width(); ++x) {
      const Color32 p = frame.Pixel(x, y);
      const std::uint8_t* g = row + static_cast<std::size_t>(x) * 4;
      // Alpha is left out of the comparison. The subtraction is done in int, so a darker frame
      // pixel gives a negative difference and does not wrap.
      if (std::abs(p.r - g[0]) > kChannelTolerance || std::abs(p.g - g[1]) > kChannelTolerance ||
          std::abs(p.b - g[2]) > kChannelTolerance) {
        ++differing;
      }
    }
  }
  const double share = static_cast<double>(differing) / (static_cast<double>(frame.width()) * frame.height());
  // On a 160 x 120 frame the limit is 19200 * 0.002 = 38.4, so 38 differing pixels pass and 39
  // fail.
  if (share > kDifferingShare) {
    WriteNew(frame, fresh);
    return ::testing::AssertionFailure() << differing << " pixels differ from " << golden << "; the frame is in " << fresh;
  }
  // Removing a file that does not exist is no error, so this needs no check first.
  std::filesystem::remove(fresh);
  return ::testing::AssertionSuccess();
}

}  // namespace kova::platform::testing
