/*
 * Hands byte streams straight to a KovaConnection, with no socket, and checks what comes out and
 * in which order. A frame is a four-byte big-endian length that counts the flag and the body, then
 * the flag byte, then the body; flag 0xFF is a heartbeat with a four-byte server time.
 * OnReceiveData cuts the stream and keeps an unfinished tail for the next call, while deliveries
 * wait until the fixture ticks. Bodies from the read callback and heartbeats from the Lua script
 * land in the one list events_, so comparing it checks their order too.
 */
#include "runtime/net/kova_connection.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/runtime/net/net_fixture.h"

namespace kova::testing {
namespace {

class Decoder : public NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    decoder_.SetonLuaRead(Reader());
  }
  // Hands `bytes` in as chunks cut at `cuts` (offsets), then runs the queued deliveries.
  void Feed(const Byteset& bytes, const std::vector<std::size_t>& cuts = {}) {
    // The cuts must ascend and stay within `bytes`, since `cut - from` is unsigned and would wrap.
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
      decoder_.OnReceiveData(std::span(bytes).subspan(from, cut - from));
      from = cut;
    }
    decoder_.OnReceiveData(std::span(bytes).subspan(from));
    Drain();
  }
  void Drain() {
    // A fixed number of frames instead of a condition, so tests that expect no event end as well.
    for (int i = 0; i < 100; ++i) Tick();
  }

  KovaConnection decoder_;
};

// A stream with every kind of frame: heartbeat, plain, compressed, empty, then plain again.
Byteset MixedStream() {
  return wire::Join({wire::Heartbeat(42), wire::Frame(2, "plain"), wire::CompressedFrame(1, wire::Bytes("abc")),
                     Byteset{0, 0, 0, 0}, wire::Frame(9, "last")});
}
// The zero-length frame has no entry: it carries no flag or body and delivers nothing.
const std::vector<std::string> kMixedEvents{"resume cleared", "hb 42", "body plain", "body abc", "body last"};

TEST_F(Decoder, AHeartbeatClearsTheResumeFlagThenCallsTheScriptsWithTheServerTime) {
  // L = 5 covers the flag and four time bytes; 0x2A is 42.
  Feed({0, 0, 0, 5, 0xFF, 0, 0, 0, 0x2A});
  EXPECT_EQ(events_, (std::vector<std::string>{"resume cleared", "hb 42"}));
}

TEST_F(Decoder, EveryKindOfFrameArrivesInOrderWhenGluedInOneChunk) {
  Feed(MixedStream());
  EXPECT_EQ(events_, kMixedEvents);
}

TEST_F(Decoder, AStreamSplitAtAnyByteGivesTheSameFrames) {
  const Byteset stream = MixedStream();
  // The decoder is not cleared between rounds, so a byte left over or lost in one round would also
  // spoil the next.
  for (std::size_t cut = 1; cut < stream.size(); ++cut) {
    events_.clear();
    Feed(stream, {cut});
    EXPECT_EQ(events_, kMixedEvents) << "cut at " << cut;
  }
  std::vector<std::size_t> everyByte;
  for (std::size_t at = 1; at < stream.size(); ++at) everyByte.push_back(at);
  events_.clear();
  Feed(stream, everyByte);
  EXPECT_EQ(events_, kMixedEvents) << "byte by byte";
}

TEST_F(Decoder, APartialLengthFieldIsKeptAndDeliversNothingYet) {
  const Byteset next = wire::Frame(2, "next");
  // The length field has four bytes, so one to three of them cannot give a length. With three kept
  // the tail is 00 00 00 and the second feed starts with 05, the length of "next" plus its flag.
  for (std::size_t kept = 1; kept <= 3; ++kept) {
    events_.clear();
    Byteset first = wire::Frame(2, "first");
    first.insert(first.end(), next.begin(), next.begin() + static_cast<std::ptrdiff_t>(kept));
    Feed(first);
    EXPECT_EQ(events_, (std::vector<std::string>{"body first"})) << kept;
    Feed(Byteset(next.begin() + static_cast<std::ptrdiff_t>(kept), next.end()));
    EXPECT_EQ(events_, (std::vector<std::string>{"body first", "body next"})) << kept;
  }
}

TEST_F(Decoder, CompressedFlagsInflateAndOtherFlagsDeliverTheBytesAsTheyAre) {
  const Byteset zipped = wire::Zlib(wire::Bytes("abc"));
  struct Case {
    std::uint8_t flag;
    std::string expected;
  };
  // The same zlib bytes go in under each flag: 1, 3 and 5 give "abc", while 0, 2 and 4 give the
  // bytes still compressed.
  const Case cases[] = {{1, "abc"}, {3, "abc"}, {5, "abc"}, {0, std::string(zipped.begin(), zipped.end())},
                        {2, std::string(zipped.begin(), zipped.end())}, {4, std::string(zipped.begin(), zipped.end())}};
  for (const Case& c : cases) {
    events_.clear();
    Feed(wire::Frame(c.flag, zipped));
    EXPECT_EQ(events_, (std::vector<std::string>{"body " + c.expected})) << int(c.flag);
  }
}

TEST_F(Decoder, ABodyThatDoesNotInflateIsLoggedAndDroppedAndTheStreamGoesOn) {
  // The length alone marks where the bad frame ends, so "after" is found without inflating the
  // first body.
  Feed(wire::Join({wire::Frame(3, "not zlib"), wire::Frame(2, "after")}));
  EXPECT_EQ(events_, (std::vector<std::string>{"body after"}));
  EXPECT_EQ(CountLines("协议解压失败"), 1);
}

TEST_F(Decoder, ABodyThatInflatesPastTheLimitIsDroppedLikeOneThatDoesNotInflate) {
  const std::size_t before = ByteArray::MaxUncompressSize();
  ByteArray::SetMaxUncompressSize(1024);
  Feed(wire::Join({wire::CompressedFrame(1, Byteset(4096, 'z')), wire::Frame(2, "after")}));
  // The limit is static and the fixture's TearDown does not restore it, so it is put back here,
  // after Feed has run the deliveries.
  ByteArray::SetMaxUncompressSize(before);
  EXPECT_EQ(events_, (std::vector<std::string>{"body after"}));
  EXPECT_EQ(CountLines("协议解压失败"), 1);
}

TEST_F(Decoder, AnOversizeLengthBreaksTheStreamUntilTheTailIsCleared) {
  KovaConnection::SetMaxFrameLength(1024);
  const Byteset oversize{0x00, 0x00, 0x04, 0x01, 2};  // L = 1025
  EXPECT_TRUE(decoder_.OnReceiveData(wire::Frame(2, "before")));
  // 0x0401 is 1025, one above the limit. From here a well-formed frame is refused too, as the next
  // frame's start is unknown, and the error is logged once.
  EXPECT_FALSE(decoder_.OnReceiveData(oversize));
  EXPECT_FALSE(decoder_.OnReceiveData(wire::Frame(2, "refused")));
  Drain();
  EXPECT_EQ(events_, (std::vector<std::string>{"body before"}));
  EXPECT_EQ(CountLines("Socket协议长度超出上限"), 1);
  decoder_.ClearTail();
  Feed(wire::Frame(2, "fresh"));
  EXPECT_EQ(events_, (std::vector<std::string>{"body before", "body fresh"}));
}

TEST_F(Decoder, ClearingTheTailDropsAHalfFrame) {
  const Byteset frame = wire::Frame(2, "whole");
  // Six bytes are the length, the flag and "w". Were they kept, the next four bytes, 00 00 00 06,
  // would be taken as the rest of that body.
  decoder_.OnReceiveData(std::span(frame).first(6));
  decoder_.ClearTail();
  Feed(frame);
  EXPECT_EQ(events_, (std::vector<std::string>{"body whole"}));
}

TEST_F(Decoder, AHeartbeatWhoseLengthIsShortStillTakesItsFiveBytes) {
  // L = 1 claims only the flag; the server time after it is read all the same, once it is there.
  const Byteset stream = wire::Join({Byteset{0, 0, 0, 1, 0xFF, 0, 0}, Byteset{1, 0}, wire::Frame(2, "next")});
  // The cut leaves two of the four time bytes for the second chunk; together 00 00 01 00 is 256.
  // Cutting by L alone would read those bytes as the next frame's length.
  Feed(stream, {7});
  EXPECT_EQ(events_, (std::vector<std::string>{"resume cleared", "hb 256", "body next"}));
}

TEST_F(Decoder, ALongFrameInManyReadsIsDeliveredOnceWhole) {
  Byteset body(1 << 20);
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<std::uint8_t>('a' + i % 26);
  const Byteset frame = wire::Frame(2, body);
  std::vector<std::size_t> cuts;
  // The frame has 1048581 bytes, which makes 256 cuts and 257 chunks.
  for (std::size_t at = 4095; at < frame.size(); at += 4095) cuts.push_back(at);
  Feed(frame, cuts);
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0], "body " + std::string(body.begin(), body.end()));
}

TEST_F(Decoder, GarbageIsCutWithoutCrashingOrAllocatingClaimedSizes) {
  KovaConnection::SetMaxFrameLength(1 << 16);
  // The fixed seed gives the same junk on each run, so a failure can be repeated.
  std::mt19937 random(1234);
  for (int round = 0; round < 200; ++round) {
    Byteset junk(1 + random() % 600);
    for (auto& byte : junk) byte = static_cast<std::uint8_t>(random());
    if (round % 2 == 0) junk[0] = 0;  // mostly plausible lengths too
    decoder_.ClearTail();
    decoder_.OnReceiveData(junk);
    // Runs on whatever tail or broken state the first call left, which the next round's ClearTail
    // removes.
    decoder_.OnReceiveData(std::span(junk).first(junk.size() / 2));
  }
  Drain();
  SUCCEED();
}

TEST_F(Decoder, TheScriptsChunkTakesOnlyTheGivenLength) {
  const Byteset frame = wire::Frame(2, "ok");
  auto chunk = std::make_shared<platform::Bytes>(wire::Join({frame, Byteset{0, 0, 0, 9, 2}}));
  decoder_.OnReceiveData(chunk, static_cast<std::int32_t>(frame.size()));
  Drain();
  EXPECT_EQ(events_, (std::vector<std::string>{"body ok"}));
  // The chunk has 12 bytes, so 13 and -1 both lie outside it and raise.
  EXPECT_THROW(decoder_.OnReceiveData(chunk, chunk->Length() + 1), platform::ArgumentOutOfRangeException);
  EXPECT_THROW(decoder_.OnReceiveData(chunk, -1), platform::ArgumentOutOfRangeException);
}

TEST_F(Decoder, WithoutAReadCallbackBodiesAreDroppedAndHeartbeatsStillArrive) {
  // Heartbeats go to the script's Net.recieveHB and not through this callback, so they survive its
  // removal.
  decoder_.SetonLuaRead(nullptr);
  Feed(wire::Join({wire::Frame(2, "dropped"), wire::Heartbeat(7)}));
  EXPECT_EQ(events_, (std::vector<std::string>{"resume cleared", "hb 7"}));
}

}  // namespace
}  // namespace kova::testing
