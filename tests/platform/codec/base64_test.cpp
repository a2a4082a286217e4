/*
 * Checks Base64 in both directions against known pairs, then a round trip of every byte value,
 * then input that must raise a FormatException.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codec.h"

namespace kova::platform {
namespace {

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
  struct Case {
    const char* plain;
    const char* encoded;
  };
  // The lengths 0 to 6 cover each padding form: one byte left over gives "==", two give "=", none
  // gives no padding.
  const Case cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Base64Encode(std::string_view(c.plain)), c.encoded);
    const auto decoded = Base64Decode(c.encoded);
    EXPECT_EQ(std::string(decoded.begin(), decoded.end()), c.plain);
  }
}

TEST(Base64Test, EveryByteRoundTripsAndWhiteSpaceIsSkipped) {
  std::vector<std::uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
  const auto wrapped = Base64Decode(" Zm9v\r\nYmFy\t");
  EXPECT_EQ(std::string(wrapped.begin(), wrapped.end()), "foobar");
}

TEST(Base64Test, BadInputIsRefused) {
  // White space is skipped before counting, so "Zm9v Y" fails with 5 characters, not a multiple of
  // 4. Padding may stand only at the end, and the URL alphabet's "-" and "_" are refused. The last
  // literal is split so that "AAA" is not read as part of the hex escape.
  const char* cases[] = {"Zm9", "Zm9v!", "Z===", "Zg==Zg==", "Zm=v", "=Zg=", "Zm9vYg=", "Zm9v Y", "Zm9v-_8=", "\xC3\xA9" "AAA"};
  for (const char* c : cases) EXPECT_THROW(Base64Decode(c), FormatException) << c;
}

}  // namespace
}  // namespace kova::platform
