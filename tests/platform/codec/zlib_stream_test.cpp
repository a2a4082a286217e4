/*
 * Exercises ZlibCompress and ZlibInflate on whole buffers: round trips, streams followed by other
 * data, cut or damaged streams, and the output limit. The inflater reports both the bytes and how
 * much input it used, so a caller can find where the next piece of data begins.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/codec.h"

namespace kova::platform {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> RandomBytes(std::size_t size) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

TEST(ZlibStreamTest, RoundTripsWithAZlibHeader) {
  // Covers no data, a single byte, long runs that shrink well and random bytes that hardly shrink
  // at all.
  const std::vector<std::uint8_t> inputs[] = {
      {}, Bytes("a"), std::vector<std::uint8_t>(100000, 'k'), RandomBytes(10000), std::vector<std::uint8_t>(256, 0)};
  for (const auto& input : inputs) {
    const auto stream = ZlibCompress(input);
    // Two header bytes and four Adler-32 bytes make 6 the least possible size. Stopping here also
    // keeps the two index reads below in range.
    ASSERT_GE(stream.size(), 6u);
    EXPECT_EQ(stream[0], 0x78);  // deflate, 32K window
    EXPECT_EQ(stream[1], 0x9C);  // default level
    const InflateResult back = ZlibInflate(stream);
    EXPECT_EQ(back.bytes, input);
    EXPECT_EQ(back.consumed, stream.size());
  }
}

TEST(ZlibStreamTest, InflateStopsAtTheEndOfTheStream) {
  auto stream = ZlibCompress(Bytes("frame body"));
  const std::size_t size = stream.size();
  stream.insert(stream.end(), {'n', 'e', 'x', 't'});
  const InflateResult result = ZlibInflate(stream);
  EXPECT_EQ(result.bytes, Bytes("frame body"));
  // The four bytes appended behind the stream are neither decoded nor counted.
  EXPECT_EQ(result.consumed, size);
}

TEST(ZlibStreamTest, TruncatedStreamsRaiseDecodingErrors) {
  const auto stream = ZlibCompress(RandomBytes(20000));
  // The cuts fall before and inside the header, right after it, in the middle of the data, just
  // before the four trailer bytes, and one byte short of the end.
  for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{2}, stream.size() / 2, stream.size() - 4,
                          stream.size() - 1}) {
    try {
      ZlibInflate(std::span(stream).first(cut));
      ADD_FAILURE() << "inflated a stream cut at " << cut;
    } catch (const DecodingException& e) {
      EXPECT_NE(e.Message().find("truncated"), std::string::npos) << cut << ": " << e.Message();
    }
  }
}

TEST(ZlibStreamTest, GarbageRaisesDecodingErrors) {
  auto damaged = ZlibCompress(std::vector<std::uint8_t>(5000, 'z'));
  damaged[damaged.size() - 2] ^= 0xFF;  // inside the Adler-32 trailer
  auto badBlock = ZlibCompress(Bytes("some text that deflates"));
  // Index 2 is the first byte after the header. In 0xFF the lowest bit marks the final block and
  // the next two, both set, give the reserved type.
  badBlock[2] = 0xFF;  // a final block of the reserved type
  const std::vector<std::uint8_t> cases[] = {Bytes("this is no zlib stream at all"), damaged, badBlock,
                                             std::vector<std::uint8_t>(64, 0xFF)};
  for (const auto& input : cases) EXPECT_THROW(ZlibInflate(input), DecodingException);
}

TEST(ZlibStreamTest, OutputLimitIsEnforced) {
  const auto stream = ZlibCompress(std::vector<std::uint8_t>(10000, 'a'));
  // A limit equal to the output size is still allowed; one byte less fails.
  EXPECT_EQ(ZlibInflate(stream, 10000).bytes.size(), 10000u);
  try {
    ZlibInflate(stream, 9999);
    ADD_FAILURE() << "limit not enforced";
  } catch (const DecodingException& e) {
    EXPECT_NE(e.Message().find("more than 9999 bytes"), std::string::npos) << e.Message();
  }
  // Zero is a real limit here and does not mean unlimited.
  EXPECT_THROW(ZlibInflate(stream, 0), DecodingException);
}

}  // namespace
}  // namespace kova::platform
