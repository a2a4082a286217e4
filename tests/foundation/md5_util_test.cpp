/*
 * Checks MD5 digests of texts, byte arrays and files against known results. Text and file calls
 * answer in hexadecimal, while the byte form gives a raw digest that FormatMd5 turns into text.
 * Files are made in the fixture's data folder.
 */
#include "foundation/md5_util.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "fixtures.h"

namespace kova {
namespace {

// Digests worked out with another MD5 tool.
TEST(Md5Texts, TextsGiveLowerCaseHexadecimalDigestsOfTheirUtf8Bytes) {
  struct Case {
    const char* text;
    const char* digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"中文abc", "28251344f0303f110929e0bae4d2bd03"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Md5Util::CreateMd5(std::string_view(c.text)), c.digest) << c.text;
    const std::string text(c.text);
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // The same bytes go through the raw form, so both overloads must agree.
    EXPECT_EQ(Md5Util::FormatMd5(Md5Util::CreateMd5(std::span<const std::uint8_t>(bytes))), c.digest) << c.text;
  }
  // Small bytes keep their leading zero: 0x0f gives "0f", so the text always has two digits per
  // byte.
  const std::vector<std::uint8_t> bytes{0x00, 0x0f, 0xa0, 0xff};
  EXPECT_EQ(Md5Util::FormatMd5(bytes), "000fa0ff");
  EXPECT_EQ(Md5Util::FormatMd5({}), "");
}

using Md5Files = testing::FreshLogger;

TEST_F(Md5Files, AFileIsDigestedAsAStreamAndAFailureGivesNothing) {
  const auto small = data_.Path() / "fox.txt";
  std::ofstream(small, std::ios::binary) << "The quick brown fox jumps over the lazy dog";
  const auto large = data_.Path() / "large.bin";  // several read blocks and a partial one
  {
    // The inner scope closes the stream, so all bytes are on disk before the file is read.
    std::ofstream out(large, std::ios::binary);
    // The pattern repeats every 251 bytes, which does not divide a power-of-two block, so a
    // repeated or swapped block would change the digest.
    for (int i = 0; i < 200000; ++i) out.put(static_cast<char>(i % 251));
  }
  EXPECT_EQ(Md5Util::BuildFileMd5(small.string()), "9e107d9d372bb6826bd81d3542a419d6");
  EXPECT_EQ(Md5Util::BuildFileMd5(large.string()), "415d6e662118c229c6ad3f950c24702a");

  captured_.Clear();
  EXPECT_EQ(Md5Util::BuildFileMd5((data_.Path() / "missing").string()), std::nullopt);
  EXPECT_EQ(Md5Util::BuildFileMd5(data_.Path().string()), std::nullopt);  // a folder
  const auto lines = captured_.Lines();
  // Each failed call returns no value and logs exactly one line.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("missing"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace kova
