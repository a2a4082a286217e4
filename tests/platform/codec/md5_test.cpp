/*
 * Compares MD5 digests of texts, byte vectors and files with known hex strings and with each
 * other, so the ways into the codec cannot drift apart.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/codec.h"
#include "platform/testing.h"

namespace kova::platform {
namespace {

TEST(Md5Test, KnownDigests) {
  struct Case {
    std::string text;
    const char* hex;
  };
  // The last row passes its length, 2, because a bare literal would end at the leading NUL and
  // become an empty text.
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {"中文", "a7bac2239fcdcb3a067903d8077c4a07"},
      {std::string("\0a", 2), "760f753576f2955b0074758acb4d5fa6"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Md5Hex(c.text), c.hex) << c.text;
    const std::vector<std::uint8_t> bytes(c.text.begin(), c.text.end());
    EXPECT_EQ(Md5Hex(bytes), c.hex);
    EXPECT_EQ(HexLower(Md5(bytes)), c.hex);
  }
}

TEST(Md5Test, FilesAreDigestedInBlocks) {
  testing::TempFolder folder;
  std::vector<std::uint8_t> bytes(300000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + i / 7);
  {
    // The inner scope closes the stream, so the buffered bytes are on disk before they are
    // digested.
    std::ofstream out(folder / "big.bin", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Opening a temporary stream is enough to create a file of zero bytes.
    std::ofstream(folder / "empty.bin", std::ios::binary);
  }
  EXPECT_EQ(Md5HexOfFile(folder / "big.bin"), Md5Hex(bytes));
  EXPECT_EQ(Md5HexOfFile(folder / "empty.bin"), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_THROW(Md5HexOfFile(folder / "missing.bin"), IOException);
}

}  // namespace
}  // namespace kova::platform
