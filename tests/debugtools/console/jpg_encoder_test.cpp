// The console's JPEG encoder: whole files byte for byte, the segment layout, the tables against
// libjpeg's, the bit writer's stuffing and fill, padding, and a real frame through libjpeg.
#include "debugtools/console/jpg_encoder.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <map>

#include "debugtools/console/jpg_standard_tables.h"
#include "foundation/md5_util.h"
#include "platform/core.h"
#include "platform/render.h"
#include "platform/testing.h"
#include "tests/debugtools/console/jpeg_reference.h"

namespace kova::Assets::Script::Module::DebugConsole {

// Reaches the bit writer, which the encoder keeps to itself.
struct JpgEncoderTestPeer {
  // The one-pixel picture just satisfies the constructor. DoEncoding is not run, so byteout holds
  // nothing but what the runs and the fill put there.
  static std::vector<std::uint8_t> Write(const std::vector<BitString>& runs, bool fill) {
    JpgEncoder encoder({platform::Color::Black()}, 1, 1, 50);
    for (const BitString& run : runs) encoder.WriteBits(run);
    if (fill) encoder.WriteFill();
    return encoder.byteout.GetAllBytes();
  }
};

}  // namespace kova::Assets::Script::Module::DebugConsole

namespace kova::testing {
namespace {

using Assets::Script::Module::DebugConsole::BitString;
using Assets::Script::Module::DebugConsole::JpgEncoder;
using Assets::Script::Module::DebugConsole::JpgEncoderTestPeer;
namespace Std = Assets::Script::Module::DebugConsole::JpgStandardTables;
using Bytes = std::vector<std::uint8_t>;

// Pixel rows go from the bottom of the picture up, the reverse of a JPEG's order. DoEncoding must
// run before GetBytes has a file to give.
Bytes Encode(std::vector<platform::Color> pixels, int width, int height, float quality) {
  JpgEncoder encoder(std::move(pixels), width, height, quality);
  encoder.DoEncoding();
  return encoder.GetBytes();
}

Bytes Solid(int width, int height, platform::Color color, float quality) {
  return Encode(std::vector<platform::Color>(static_cast<std::size_t>(width) * height, color), width, height, quality);
}

void Append(Bytes& out, std::initializer_list<int> bytes) {
  for (int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
}
template <typename Range>
void AppendRange(Bytes& out, const Range& range) {
  for (auto v : range) out.push_back(static_cast<std::uint8_t>(v));
}

// Annex K's tables in zig-zag order: what DQT carries at quality 50.
const int kLuminanceZigZag[64] = {16, 11, 12, 14, 12, 10, 16, 14, 13, 14, 18, 17, 16, 19, 24, 40,
                                  26, 24, 22, 22, 24, 49, 35, 37, 29, 40, 58, 51, 61, 60, 57, 51,
                                  56, 55, 64, 72, 92, 78, 64, 68, 87, 69, 55, 56, 80, 109, 81, 87,
                                  95, 98, 103, 104, 103, 62, 77, 113, 121, 112, 100, 120, 92, 101, 103, 99};
const int kChrominanceZigZagHead[14] = {17, 18, 18, 24, 21, 24, 47, 26, 26, 47, 99, 66, 56, 66};  // then 99s

// Writes the file out segment by segment, without calling the encoder, so that a wrong byte
// anywhere in its output shows.
Bytes BlackEightByEightAtFifty() {
  Bytes f;
  Append(f, {0xFF, 0xD8});
  Append(f, {0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00});
  // The length 0x84 is 132: two bytes for the length itself and two tables of one id byte and 64
  // entries, 2 + 2 * 65.
  Append(f, {0xFF, 0xDB, 0x00, 0x84, 0x00});
  AppendRange(f, kLuminanceZigZag);
  Append(f, {0x01});
  AppendRange(f, kChrominanceZigZagHead);
  // The 14 listed entries and these 50 make up the 64 of the chrominance table.
  f.insert(f.end(), 64 - 14, 99);
  Append(f, {0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x08, 0x00, 0x08, 0x03, 0x01, 0x11, 0x00, 0x02, 0x11, 0x01, 0x03,
             0x11, 0x01});
  // The length 0x1A2 is 418: 2 for itself, 2 * (1 + 16 + 12) for the DC tables and 2 * (1 + 16 +
  // 162) for the AC tables.
  Append(f, {0xFF, 0xC4, 0x01, 0xA2});
  // DHT carries 16 counts, for code lengths 1 to 16. The count arrays are indexed by length, so
  // their entry 0 is skipped.
  const auto table = [&f](int id, const auto& counts, const auto& values) {
    f.push_back(static_cast<std::uint8_t>(id));
    f.insert(f.end(), counts.begin() + 1, counts.end());
    f.insert(f.end(), values.begin(), values.end());
  };
  // The high half of the id is 0 for DC and 1 for AC, the low half the table number: 0 for
  // luminance, 1 for chrominance.
  table(0x00, Std::_stdDcLuminanceNrcodes, Std::_stdDcLuminanceValues);
  table(0x10, Std::_stdAcLuminanceNrcodes, Std::_stdAcLuminanceValues);
  table(0x01, Std::_stdDcChrominanceNrcodes, Std::_stdDcChrominanceValues);
  table(0x11, Std::_stdAcChrominanceNrcodes, Std::_stdAcChrominanceValues);
  Append(f, {0xFF, 0xDA, 0x00, 0x0C, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3F, 0x00});
  // Y: DC -64 (category 7 "11110", bits "0111111"), EOB "1010"; Cb and Cr: DC 0 "00", EOB "00".
  // 24 bits end on a byte boundary, so the fill is a whole byte of ones, stuffed.
  Append(f, {0xF3, 0xFA, 0x00, 0xFF, 0x00});
  Append(f, {0xFF, 0xD9});
  return f;
}

TEST(JpgEncoderTest, BlackEightByEightAtQualityFiftyIsTheWholeExpectedFile) {
  EXPECT_EQ(Solid(8, 8, platform::Color::Black(), 50), BlackEightByEightAtFifty());
}

TEST(JpgEncoderTest, OnePixelRepeatsIntoItsBlockAndDiffersOnlyInTheFrameSize) {
  Bytes one = Solid(1, 1, platform::Color::Black(), 50);
  Bytes expected = BlackEightByEightAtFifty();
  ASSERT_EQ(one.size(), expected.size());
  // SOF0 sits after SOI (2), APP0 (18) and DQT (134): height at +5, width at +7.
  const std::size_t sof = 2 + 18 + 134;
  // Confirms the offset arithmetic before two bytes are patched by it.
  ASSERT_EQ(expected[sof + 1], 0xC0);
  // Sizes are two bytes, high byte first. The high bytes at +5 and +7 stay 0, and the low bytes go
  // from 8 to 1.
  expected[sof + 6] = 1;
  expected[sof + 8] = 1;
  EXPECT_EQ(one, expected);
}

TEST(JpgEncoderTest, NineByNineEncodesFourBlocksWithTheLastRowAndColumnRepeated) {
  // Every pixel its own colour, so a wrong padding or block order shows.
  const auto colour = [](int x, int y) {
    return platform::Color{static_cast<float>(x) / 16, static_cast<float>(y) / 16, static_cast<float>(x + y) / 32, 1};
  };
  std::vector<platform::Color> nine, padded;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) nine.push_back(colour(x, y));
  // The same picture drawn at 16 x 16 with the padding filled by hand: the image's top row (the
  // JPEG's last) is the bitmap's row 8, so rows below the picture repeat the bitmap's row 0.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) padded.push_back(colour(std::min(x, 8), std::max(0, y - 7)));
  // Only the entropy-coded data can be equal, because the frame headers name different sizes. Both
  // pictures come to two by two blocks.
  const JpegLayout a = SplitJpeg(Encode(nine, 9, 9, 75));
  const JpegLayout b = SplitJpeg(Encode(padded, 16, 16, 75));
  EXPECT_EQ(a.data, b.data);
  // Guards against a comparison that would pass for any picture, such as data that ignored the
  // pixels.
  EXPECT_NE(a.data, SplitJpeg(Solid(9, 9, colour(0, 0), 75)).data);
}

TEST(JpgEncoderTest, SegmentsComeInOrderWithFixedLengthsAtEveryQuality) {
  // 0 and 250 lie outside the range of qualities and must still give the full set of segments.
  for (float quality : {0.0f, 1.0f, 20.0f, 50.0f, 90.0f, 100.0f, 250.0f}) {
    SCOPED_TRACE(quality);
    const JpegLayout layout = SplitJpeg(Solid(20, 12, {0.3f, 0.6f, 0.9f, 1}, quality));
    std::vector<std::pair<int, std::size_t>> seen;
    // Body sizes leave out the length word, so DHT shows 416 here where the file's length field
    // says 418.
    for (const JpegSegment& s : layout.segments) seen.emplace_back(s.marker, s.body.size());
    const std::vector<std::pair<int, std::size_t>> expected = {
        {0xFFD8, 0}, {0xFFE0, 14}, {0xFFDB, 130}, {0xFFC0, 15}, {0xFFC4, 416}, {0xFFDA, 10}, {0xFFD9, 0}};
    EXPECT_EQ(seen, expected);
    // After the precision byte 8 the height comes first: 0, 12 and then 0, 20 for a picture 20
    // wide and 12 high.
    EXPECT_EQ(layout.segments[3].body, Bytes({8, 0, 12, 0, 20, 3, 1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1}));
  }
}

// Tables keyed by their id byte, from DQT or DHT segments (one or many per segment).
std::map<int, Bytes> Tables(const JpegLayout& layout, int marker) {
  std::map<int, Bytes> tables;
  for (const JpegSegment& s : layout.segments) {
    if (s.marker != marker) continue;
    std::size_t pos = 0;
    // The loop lets one reader serve both encoders: ours packs its tables into a single segment,
    // while libjpeg writes a segment for each table.
    while (pos < s.body.size()) {
      std::size_t size = 64;
      if (marker == 0xFFC4) {
        size = 16;
        // A Huffman table's size is not stored; it is the 16 counts plus as many values as they
        // add up to. A standard DC table gives 16 + 12 = 28.
        for (int k = 1; k <= 16; ++k) size += s.body[pos + k];
      }
      tables[s.body[pos]] = Bytes(s.body.begin() + pos + 1, s.body.begin() + pos + 1 + size);
      pos += 1 + size;
    }
  }
  return tables;
}

TEST(JpgEncoderTest, QuantisationAndHuffmanTablesMatchLibjpegsAtEachQuality) {
  struct Case {
    float quality;
    int lumaFirst;  // the first luminance entry, worked by hand
    int chromaLast;
  };
  // At quality 20 the scale is 5000 / 20 = 250, so 16 becomes (16 * 250 + 50) / 100 = 40 and 99
  // becomes 248. Quality 0 counts as 1 with scale 5000, where 16 would be 800 and is capped at
  // 255. At 100 the scale is 0 and entries are raised to 1.
  const Case cases[] = {{0, 255, 255}, {20, 40, 248}, {50, 16, 99}, {100, 1, 1}};
  // The tables depend on the quality and not on the picture, so plain grey will do.
  const std::vector<std::uint8_t> rgb(16 * 8 * 3, 128);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quality);
    const JpegLayout ours = SplitJpeg(Solid(16, 8, {0.5f, 0.5f, 0.5f, 1}, c.quality));
    const JpegLayout theirs = SplitJpeg(EncodeJpegWithLibjpeg(rgb, 16, 8, static_cast<int>(c.quality)));
    const std::map<int, Bytes> dqt = Tables(ours, 0xFFDB);
    ASSERT_EQ(dqt.size(), 2u);
    EXPECT_EQ(dqt, Tables(theirs, 0xFFDB));
    EXPECT_EQ(dqt.at(0).front(), c.lumaFirst);
    EXPECT_EQ(dqt.at(1).back(), c.chromaLast);
    EXPECT_EQ(Tables(ours, 0xFFC4), Tables(theirs, 0xFFC4));
  }
  const JpegLayout fifty = SplitJpeg(Solid(8, 8, platform::Color::Black(), 50));
  EXPECT_EQ(Tables(fifty, 0xFFDB).at(0), Bytes(std::begin(kLuminanceZigZag), std::end(kLuminanceZigZag)));
}

TEST(JpgEncoderTest, QualityOutsideOneToHundredIsClamped) {
  const auto picture = [](float q) { return Solid(8, 8, {0.2f, 0.4f, 0.6f, 1}, q); };
  EXPECT_EQ(picture(-5), picture(1));
  EXPECT_EQ(picture(0), picture(1));
  EXPECT_EQ(picture(101), picture(100));
  // Below 50 the scale is 5000 / quality, so 20 gives 250, and 0 is first raised to 1 and gives
  // 5000. From 50 up it is 200 - 2 * quality, which reaches 0 at 100.
  EXPECT_EQ(JpgEncoder({platform::Color::Black()}, 1, 1, 20).sf, 250);
  EXPECT_EQ(JpgEncoder({platform::Color::Black()}, 1, 1, 0).sf, 5000);
  EXPECT_EQ(JpgEncoder({platform::Color::Black()}, 1, 1, 100).sf, 0);
}

TEST(JpgEncoderTest, BitWriterStuffsEveryFullByteAndFillsWithOnes) {
  struct Case {
    const char* name;
    std::vector<BitString> runs;
    bool fill;
    Bytes expected;
  };
  // A full FF byte gets a 00 after it so that a decoder does not take it for a marker. The fill
  // adds ones up to the byte's end: 101 becomes 10111111, or BF. Of 0xFD with length 2 just the
  // low bits 01 count, and six ones make 01111111, or 7F. On a byte boundary the fill adds a whole
  // FF, which is stuffed too.
  const Case cases[] = {
      {"eight ones", {{8, 0xFF}}, false, {0xFF, 0x00}},
      {"ones across two runs", {{4, 0xF}, {4, 0xF}}, false, {0xFF, 0x00}},
      {"ones across a byte edge", {{4, 0x0}, {8, 0xFF}, {4, 0xF}}, false, {0x0F, 0xFF, 0x00}},
      {"FE is not stuffed", {{8, 0xFE}}, false, {0xFE}},
      {"fill after three bits", {{3, 0b101}}, true, {0xBF}},
      {"fill that makes FF is stuffed", {{1, 1}}, true, {0xFF, 0x00}},
      {"fill on a byte boundary", {{8, 0x12}}, true, {0x12, 0xFF, 0x00}},
      {"high bits beyond len are ignored", {{2, 0xFD}}, true, {0x7F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JpgEncoderTestPeer::Write(c.runs, c.fill), c.expected);
  }
}

TEST(JpgEncoderTest, BeforeDoEncodingTheBytesAreOneZero) {
  JpgEncoder encoder({platform::Color::White()}, 1, 1, 50);
  // With braces this is a vector holding one zero byte, not an empty one.
  EXPECT_EQ(encoder.GetBytes(), Bytes{0});
  EXPECT_FALSE(encoder.isDone);
  encoder.DoEncoding();
  EXPECT_TRUE(encoder.isDone);
  const Bytes file = encoder.GetBytes();
  encoder.DoEncoding();  // the picture is gone: nothing changes
  EXPECT_EQ(encoder.GetBytes(), file);
}

TEST(JpgEncoderTest, PicturesItCannotHoldAreRefused) {
  struct Case {
    int width, height;
    std::size_t pixels;
  };
  // The frame header keeps each side in 16 bits, so 65536 is one too many, while 65535 is accepted
  // below. The last case is one pixel short of 4 * 4 = 16.
  const Case cases[] = {{0, 8, 0}, {8, 0, 0}, {-1, 8, 8}, {65536, 1, 65536}, {1, 65536, 65536}, {4, 4, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " with " << c.pixels);
    // The constructor itself must throw; DoEncoding is never reached.
    EXPECT_THROW(JpgEncoder(std::vector<platform::Color>(c.pixels), c.width, c.height, 50), platform::ArgumentException);
  }
  EXPECT_NO_THROW(JpgEncoder(std::vector<platform::Color>(65535), 65535, 1, 50));
}

TEST(JpgEncoderTest, SamplesFarOutsideTheRangeStillEncode) {
  const float inf = std::numeric_limits<float>::infinity();
  const Bytes file = Encode({{1000, -1000, 0, 1}, {inf, 0, 0, 1}, {std::nanf(""), 0, 0, 1}, {0, 0, 0, 1}}, 2, 2, 100);
  // A file that libjpeg refuses decodes to width 0, so this checks that the file is readable. It
  // says nothing about the colours.
  EXPECT_EQ(DecodeJpeg(file).width, 2);
}

// A frame with smooth gradients, hard edges and a little noise, rows from the bottom.
std::vector<platform::Color> Frame(int width, int height) {
  std::vector<platform::Color> pixels;
  // The fixed seed gives the same frame on each run, which the pinned digests below depend on.
  std::uint32_t seed = 12345;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Unsigned arithmetic wraps by definition, so the sequence is the same on each platform.
      seed = seed * 1664525u + 1013904223u;
      // The top byte, 0 to 255, is scaled to a noise of -0.03 to 0.03.
      const float noise = static_cast<float>(seed >> 24) / 255.0f * 0.06f - 0.03f;
      // A disc with a radius of a third of the height, worked in integers so that its edge does
      // not depend on rounding.
      const bool disc = (x - width / 3) * (x - width / 3) + (y - height / 2) * (y - height / 2) < height * height / 9;
      const float r = static_cast<float>(x) / width;
      const float g = disc ? 0.9f : static_cast<float>(y) / height;
      const float b = (x / 16 + y / 16) % 2 == 0 ? 0.2f : 0.7f;
      pixels.push_back({std::clamp(r + noise, 0.0f, 1.0f), g, std::clamp(b + noise, 0.0f, 1.0f), 1});
    }
  }
  return pixels;
}

double Psnr(const std::vector<platform::Color>& pixels, int width, int height, const DecodedJpeg& decoded) {
  double squared = 0;
  for (int j = 0; j < height; ++j) {
    for (int x = 0; x < width; ++x) {
      // The pixels start at the bottom row and the decoded bytes at the top, so decoded row 0 is
      // compared with row height - 1.
      const platform::Color& c = pixels[static_cast<std::size_t>(height - 1 - j) * width + x];
      const std::uint8_t* d = &decoded.rgb[(static_cast<std::size_t>(j) * width + x) * 3];
      const float original[3] = {c.r * 255, c.g * 255, c.b * 255};
      // The original is not rounded to whole bytes first, so that rounding counts as part of the
      // error.
      for (int k = 0; k < 3; ++k) squared += (original[k] - d[k]) * (original[k] - d[k]);
    }
  }
  const double mse = squared / (static_cast<double>(width) * height * 3);
  // Two equal pictures would give an error of zero and a ratio of infinity, which still passes a
  // minimum.
  return 10 * std::log10(255.0 * 255.0 / mse);
}

TEST(JpgEncoderTest, LibjpegDecodesARealFrameCloseToTheOriginal) {
  const int width = 203, height = 117;  // neither side a multiple of 8
  const std::vector<platform::Color> frame = Frame(width, height);
  struct Case {
    float quality;
    double minPsnr;
  };
  for (const Case& c : {Case{90, 34}, Case{20, 25}}) {
    SCOPED_TRACE(c.quality);
    const DecodedJpeg decoded = DecodeJpeg(Encode(frame, width, height, c.quality));
    // Psnr indexes the decoded bytes by the original's size, so a different size or a refused file
    // must stop the test here.
    ASSERT_EQ(decoded.width, width);
    ASSERT_EQ(decoded.height, height);
    EXPECT_GT(Psnr(frame, width, height, decoded), c.minPsnr);
  }
}

// The files of a real frame, pinned: a change to the arithmetic (contraction, another rounding,
// a reordered sum) changes them.
TEST(JpgEncoderTest, ARealFrameEncodesToThePinnedFiles) {
  // The digests pin this frame as well as the encoder, so a change to Frame or to its size changes
  // them too.
  const std::vector<platform::Color> frame = Frame(203, 117);
  const auto digest = [&frame](float quality) {
    const Bytes file = Encode(frame, 203, 117, quality);
    const auto md5 = Md5Util::CreateMd5(std::span<const std::uint8_t>(file));
    std::string hex;
    // Two digits for each byte, with a leading zero where needed, keep the text at 32 characters.
    for (std::uint8_t b : md5) hex += fmt::format("{:02x}", b);
    return hex;
  };
  EXPECT_EQ(digest(20), "9af1195bd740702e7d00ccd6115d19c4");
  EXPECT_EQ(digest(90), "c1221bf7ca0444e0f95042eac8ea6812");
}

class JpgEncoderTextureTest : public platform::testing::EngineFixture {};

TEST_F(JpgEncoderTextureTest, ATextureEncodesAsItsPixels) {
  std::vector<platform::Color32> texels;
  std::vector<platform::Color> colours;
  // With 120 texels, i * 2 reaches 238 and 255 - i falls to 136, so neither wraps in a byte.
  for (int i = 0; i < 12 * 10; ++i) {
    const platform::Color32 t{static_cast<std::uint8_t>(i * 2), static_cast<std::uint8_t>(255 - i), 77, 255};
    texels.push_back(t);
    // The texture constructor has to arrive at the same floats as this division by 255, since the
    // two files are compared byte for byte.
    colours.push_back({t.r / 255.0f, t.g / 255.0f, t.b / 255.0f, 1});
  }
  auto* texture = platform::Object::Create<platform::Texture2D>(12, 10, texels);
  JpgEncoder encoder(*texture, 60);
  encoder.DoEncoding();
  EXPECT_EQ(encoder.GetBytes(), Encode(colours, 12, 10, 60));
}

}  // namespace
}  // namespace kova::testing
