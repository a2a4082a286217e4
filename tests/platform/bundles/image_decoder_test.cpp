/*
 * Encodes pictures in memory, decodes them and compares size and pixels, then feeds the decoder
 * damaged or oversized ones. PNG must come back exactly and JPEG within a small tolerance. The
 * failure tests expect a DecodingException with a fitting reason, and the limit tests change the
 * picture-bytes setting, which their fixture restores.
 */
#include <gtest/gtest.h>

#include "platform/bundles/image_decoder.h"
#include <zlib.h>

#include "platform/core/exception.h"
#include "platform/core/limits.h"
#include "tests/platform/bundles/bundle_samples.h"

namespace kova::platform {
namespace {

// The span only views the string. A temporary passed in lives until the end of the full
// expression, so the result may be used in the same call but must not be kept.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(ImageDecoderTest, PngKeepsSizeAndEveryPixelWithAlpha) {
  // Unequal sides make swapped width and height show up.
  const auto pixels = testing::PatternPixels(5, 3);
  const DecodedImage image = DecodeImage(Bytes(testing::EncodePng(5, 3, pixels)), "p.png");
  EXPECT_EQ(image.width, 5);
  EXPECT_EQ(image.height, 3);
  EXPECT_EQ(image.rgba, pixels);  // the top row first, as written
}

TEST(ImageDecoderTest, JpegKeepsSizeAndColourWithOpaqueAlpha) {
  const DecodedImage image = DecodeImage(Bytes(testing::EncodeJpeg(17, 9, 200, 40, 90)), "j.jpg");
  EXPECT_EQ(image.width, 17);
  EXPECT_EQ(image.height, 9);
  // Four bytes per pixel, 612 in all. The assertion comes first because the loop reads four bytes
  // at each step.
  ASSERT_EQ(image.rgba.size(), 17u * 9 * 4);
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    // JPEG is lossy, so colours may differ by up to 3. It has no alpha, so that byte must be
    // exactly 255.
    EXPECT_NEAR(image.rgba[i], 200, 3);
    EXPECT_NEAR(image.rgba[i + 1], 40, 3);
    EXPECT_NEAR(image.rgba[i + 2], 90, 3);
    ASSERT_EQ(image.rgba[i + 3], 255);
  }
}

TEST(ImageDecoderTest, DamagedPicturesRaiseNamingTheirSource) {
  const std::string png = testing::EncodePng(16, 16, testing::PatternPixels(16, 16));
  const std::string jpeg = testing::EncodeJpeg(16, 16, 1, 2, 3);
  std::string hugePng = testing::EncodePng(1, 1, testing::PatternPixels(1, 1));
  // Bytes 16 to 19 hold the width, highest byte first, so a width of 1 becomes 0x7F000001. The
  // header's checksum no longer fits either, which is why the row below expects only "PNG" in the
  // message.
  hugePng[16] = 0x7F;  // the width in the header: 2^30 and more
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // The first 8 bytes of a PNG are its signature, and a JPEG starts with FF D8 FF. Those two rows
  // are therefore recognised by format and fail as damaged, not as unknown.
  const Case cases[] = {
      {"empty", "", "neither a PNG nor a JPEG"},
      {"text", "hello there", "neither a PNG nor a JPEG"},
      {"PNG cut short", png.substr(0, png.size() / 2), "damaged PNG"},
      {"PNG signature only", png.substr(0, 8), "damaged PNG"},
      {"PNG too large", hugePng, "PNG"},
      {"JPEG cut short", jpeg.substr(0, jpeg.size() / 2), "damaged JPEG"},
      {"JPEG markers only", jpeg.substr(0, 3), "damaged JPEG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      DecodeImage(Bytes(c.bytes), "ui/bg.ab:bg.png");
      ADD_FAILURE() << "decoded";
    } catch (const DecodingException& e) {
      EXPECT_EQ(e.Message().rfind("ui/bg.ab:bg.png: ", 0), 0u) << e.Message();
      EXPECT_NE(e.Message().find(c.reason), std::string::npos) << e.Message();
    }
  }
}

// A PNG whose header claims another size, its checksum made right, so only the size is wrong.
std::string WithClaimedSize(std::string png, std::uint32_t width, std::uint32_t height) {
  // PNG stores numbers with the highest byte first: 16384 is 0x4000 and is written as 00 00 40 00.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  const auto* ihdr = reinterpret_cast<const Bytef*>(png.data() + 12);
  // The checksum covers the chunk's 4-byte type and 13 bytes of data, 17 bytes from offset 12, and
  // is stored right after them at 29.
  const uLong crc = crc32(0, ihdr, 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  return png;
}

class PictureLimitTest : public ::testing::Test {
 protected:
  // The limit outlasts a single test, so it is put back here, even after a failed assertion.
  void TearDown() override { ResetLimits(); }
};

TEST_F(PictureLimitTest, PicturesPastThePixelLimitOrTooShortForTheirSizeFailFromTheHeader) {
  const std::string small = testing::EncodePng(4, 4, testing::PatternPixels(4, 4));
  struct Case {
    const char* what;
    std::string bytes;
    const char* limit;  // picture-bytes
    const char* reason;
  };
  // At four bytes per pixel, 16384 x 16384 needs 1073741824 bytes, above the limit of 268435456.
  // 8000 x 8000 needs 256000000 and passes the limit, so it must be refused because the file is
  // too short for that size. 64 x 64 needs 16384, twice the 8 KiB allowed.
  const Case cases[] = {
      {"a 300-byte PNG claiming 16384 x 16384", WithClaimedSize(small, 16384, 16384), "256M", "limit of 268435456 bytes"},
      {"a short PNG claiming 8000 x 8000, under the limit", WithClaimedSize(small, 8000, 8000), "256M", "cut off"},
      {"a PNG of 64 x 64 under a limit of 8 KiB", testing::EncodePng(64, 64, testing::PatternPixels(64, 64)), "8K",
       "(picture-bytes)"},
      {"a JPEG of 64 x 64 under a limit of 8 KiB", testing::EncodeJpeg(64, 64, 9, 9, 9), "8K", "(picture-bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetLimit("picture-bytes", c.limit);
    try {
      DecodeImage(Bytes(c.bytes), "big.png");
      ADD_FAILURE() << "decoded";
    } catch (const DecodingException& e) {
      EXPECT_NE(e.Message().find(c.reason), std::string::npos) << e.Message();
    }
  }
  // 64 * 64 * 4 is exactly 16384, so a picture that just reaches the limit must still decode, in
  // both formats.
  SetLimit("picture-bytes", "16K");
  EXPECT_EQ(DecodeImage(Bytes(testing::EncodePng(64, 64, testing::PatternPixels(64, 64))), "p").width, 64)
      << "exactly at the limit";
  EXPECT_EQ(DecodeImage(Bytes(testing::EncodeJpeg(64, 64, 9, 9, 9)), "j").height, 64);
}

}  // namespace
}  // namespace kova::platform
