/*
 * Checks ByteArray as a cursor over a memory stream: typed writes and reads move one position, and
 * the tests compare exact bytes, positions and exception types. Storage is either growable, when
 * the buffer is made empty, or fixed, when it wraps a given array. Compress and Uncompress replace
 * the storage and rewind. The static CompressByte and DeCompressByte work on plain vectors and
 * supply the zlib data for several tests.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "foundation/byte_array.h"

namespace kova {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives a buffer on fixed storage holding exactly these bytes, positioned at 0, so Length() is the
// input size with no spare capacity.
ByteArray Over(Bytes bytes) { return ByteArray(std::make_shared<platform::Bytes>(std::move(bytes))); }

// Comparing text instead of vectors makes a failed expectation print readable bytes.
std::string Hex(const Bytes& bytes) {
  std::string text;
  for (auto b : bytes) text += fmt::format("{:02X} ", b);
  return text;
}

TEST(ByteArrayTest, WritesLayOutTheirBytes) {
  struct Case {
    const char* name;
    std::function<void(ByteArray&)> write;
    Bytes bytes;
  };
  const std::string chinese = "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97";  // 中文字
  // Integers go out high byte first, and WriteShort keeps the low 16 bits: 70000 is 0x11170, so 11
  // 70 is written. WriteUtf puts a two-byte count of encoded bytes, not characters, before the
  // text, and each ill-formed part becomes EF BF BD. The long form is a count, a sign byte and the
  // magnitude with its low byte first: 256 gives 02, 00, 00 01. Zero has count 0 and sign 1.
  const Case cases[] = {
      {"WriteBoolean(true)", [](ByteArray& b) { b.WriteBoolean(true); }, {0x01}},
      {"WriteBoolean(false)", [](ByteArray& b) { b.WriteBoolean(false); }, {0x00}},
      {"WriteByte(200)", [](ByteArray& b) { b.WriteByte(200); }, {0xC8}},
      {"WriteShort(70000)", [](ByteArray& b) { b.WriteShort(70000); }, {0x11, 0x70}},
      {"WriteShort(-2)", [](ByteArray& b) { b.WriteShort(-2); }, {0xFF, 0xFE}},
      {"WriteInt32(1)", [](ByteArray& b) { b.WriteInt32(1); }, {0x00, 0x00, 0x00, 0x01}},
      {"WriteInt(-2)", [](ByteArray& b) { b.WriteInt(-2); }, {0xFF, 0xFF, 0xFF, 0xFE}},
      {"WriteUnsignedInt(4294967294)", [](ByteArray& b) { b.WriteUnsignedInt(4294967294u); }, {0xFF, 0xFF, 0xFF, 0xFE}},
      {"WriteFloat(1)", [](ByteArray& b) { b.WriteFloat(1.0f); }, {0x3F, 0x80, 0x00, 0x00}},
      {"WriteDouble(1)", [](ByteArray& b) { b.WriteDouble(1.0); }, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
      {"WriteUtf(\"\")", [](ByteArray& b) { b.WriteUtf(""); }, {0x00, 0x00}},
      {"WriteUtf(\"ab\")", [](ByteArray& b) { b.WriteUtf("ab"); }, {0x00, 0x02, 'a', 'b'}},
      {"WriteUtf(中文字)", [&chinese](ByteArray& b) { b.WriteUtf(chinese); },
       {0x00, 0x09, 0xE4, 0xB8, 0xAD, 0xE6, 0x96, 0x87, 0xE5, 0xAD, 0x97}},
      {"WriteUtf(cut text)", [](ByteArray& b) { b.WriteUtf("a\xE4\xB8"); }, {0x00, 0x04, 'a', 0xEF, 0xBF, 0xBD}},
      {"WriteUtf(stray bytes)", [](ByteArray& b) { b.WriteUtf("\xFF\x80z"); },
       {0x00, 0x07, 0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD, 'z'}},
      {"WriteUtfBytes(\"hi\")", [](ByteArray& b) { b.WriteUtfBytes("hi"); }, {'h', 'i'}},
      {"WriteUtfBytes(\"\")", [](ByteArray& b) { b.WriteUtfBytes(""); }, {}},
      {"WriteMultiByte(\"hi\", gbk)", [](ByteArray& b) { b.WriteMultiByte("hi", "gbk"); }, {'h', 'i'}},
      {"WriteBytes(all)", [](ByteArray& b) { b.WriteBytes(Bytes{1, 2, 3}); }, {1, 2, 3}},
      {"WriteBytes(1, 2)", [](ByteArray& b) { b.WriteBytes(Bytes{1, 2, 3, 4}, 1, 2); }, {2, 3}},
      {"WriteLong(1)", [](ByteArray& b) { b.WriteLong(1); }, {0x01, 0x00, 0x01}},
      {"WriteLong(256)", [](ByteArray& b) { b.WriteLong(256); }, {0x02, 0x00, 0x00, 0x01}},
      {"WriteLong(-1)", [](ByteArray& b) { b.WriteLong(-1); }, {0x01, 0x01, 0x01}},
      {"WriteLong(0)", [](ByteArray& b) { b.WriteLong(0); }, {0x00, 0x01}},
      {"WriteInt64(min)", [](ByteArray& b) { b.WriteInt64(std::numeric_limits<std::int64_t>::min()); },
       {0x08, 0x01, 0, 0, 0, 0, 0, 0, 0, 0x80}},
      {"WriteLong(max)", [](ByteArray& b) { b.WriteLong(std::numeric_limits<std::int64_t>::max()); },
       {0x08, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const auto& c : cases) {
    ByteArray buffer;
    c.write(buffer);
    EXPECT_EQ(Hex(buffer.BufferArray()), Hex(c.bytes)) << c.name;
    // The position must end right after the written bytes, or the next write would overlap them or
    // leave a gap.
    EXPECT_EQ(buffer.Postion(), static_cast<std::int32_t>(c.bytes.size())) << c.name;
  }
}

TEST(ByteArrayTest, ReadsTakeTheirBytes) {
  // The reads below split these 19 bytes as 4, 4, 2, 2, 1, 1, 1 and 4. Equal byte patterns are
  // read once signed and once unsigned, so FF FF FF FE gives -2 and then 4294967294.
  ByteArray b = Over({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFE, 0x80, 0x00, 0x80, 0x00, 0x02, 0xC8, 0xC8,
                      0x3F, 0x80, 0x00, 0x00});
  EXPECT_EQ(b.ReadInt(), -2);
  EXPECT_EQ(b.ReadUnsignedInt(), 4294967294u);
  EXPECT_EQ(b.ReadShort(), -32768);
  EXPECT_EQ(b.ReadUnsignedShort(), 32768);
  EXPECT_TRUE(b.ReadBoolean());  // any non-zero byte
  EXPECT_EQ(b.ReadByte(), 200);
  EXPECT_EQ(b.ReadUnsignedByte(), 200);
  EXPECT_EQ(b.ReadFloat(), 1.0f);
}

TEST(ByteArrayTest, ReadDoubleIsLittleEndian) {
  ByteArray bigEndian = Over({0x3F, 0xF0, 0, 0, 0, 0, 0, 0});
  EXPECT_NE(bigEndian.ReadDouble(), 1.0);
  // The low byte comes first here, so the sign and exponent bytes 3F F0 stand reversed at the end.
  ByteArray littleEndian = Over({0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
  EXPECT_EQ(littleEndian.ReadDouble(), 1.0);
}

TEST(ByteArrayTest, LongFormRoundTripsEveryRange) {
  // The values sit where the digit count changes, as between 255 (one byte) and 256 (two), and at
  // both ends of the range. The minimum matters because its magnitude, 2^63, does not fit a
  // positive int64.
  const std::int64_t values[] = {0, 1, -1, 255, 256, -256, 1LL << 40, -(1LL << 53),
                                 std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()};
  for (const std::int64_t v : values) {
    ByteArray b;
    b.WriteLong(v);
    b.WriteInt64(v);
    // Both forms are written back to back, so one rewind serves both reads, and the second
    // succeeds only if the first consumed exactly its own bytes.
    b.SetPostion(0);
    EXPECT_EQ(b.ReadLong(true), v);
    // ReadInt64 returns the number as decimal text, unlike ReadLong.
    EXPECT_EQ(b.ReadInt64(true), std::to_string(v));
  }
}

TEST(ByteArrayTest, LongFormReadingRules) {
  struct Case {
    const char* name;
    Bytes bytes;
    bool notLarge;
    std::int64_t value;
  };
  // With notLarge false the count takes four bytes, high byte first, instead of one. Only sign 1
  // negates. A count of 10 still consumes ten digit bytes, though only the first eight make the
  // value.
  const Case cases[] = {
      {"four-byte count", {0x00, 0x00, 0x00, 0x01, 0x00, 0x05}, false, 5},
      {"zero with sign 0", {0x00, 0x00}, true, 0},
      {"sign 2 is positive", {0x01, 0x02, 0x07}, true, 7},
      {"digits past eight do not count", {0x0A, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0xAA, 0xBB}, true, 1},
      {"magnitude 2^63 positive wraps", {0x08, 0x00, 0, 0, 0, 0, 0, 0, 0, 0x80}, true,
       std::numeric_limits<std::int64_t>::min()},
  };
  for (const auto& c : cases) {
    ByteArray b = Over(c.bytes);
    EXPECT_EQ(b.ReadLong(c.notLarge), c.value) << c.name;
    // Ending at Length() proves that ignored digits are consumed too; otherwise the next field
    // would be read from the middle of this one.
    EXPECT_EQ(b.Postion(), b.Length()) << c.name;
  }
}

TEST(ByteArrayTest, ReadsPastTheEndFailAtTheEnd) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::function<void(ByteArray&)> read;
  };
  // Each input is shorter than its read needs, some by one byte. The last has a count of
  // 0xFFFFFFFF with a single digit behind it, which must end as an ordinary end of stream.
  const Case cases[] = {
      {"ReadBoolean", {}, [](ByteArray& b) { b.ReadBoolean(); }},
      {"ReadByte", {}, [](ByteArray& b) { b.ReadByte(); }},
      {"ReadShort", {1}, [](ByteArray& b) { b.ReadShort(); }},
      {"ReadInt", {1, 2}, [](ByteArray& b) { b.ReadInt(); }},
      {"ReadUnsignedInt", {1, 2, 3}, [](ByteArray& b) { b.ReadUnsignedInt(); }},
      {"ReadFloat", {1, 2, 3}, [](ByteArray& b) { b.ReadFloat(); }},
      {"ReadDouble", {1, 2, 3, 4, 5, 6, 7}, [](ByteArray& b) { b.ReadDouble(); }},
      {"ReadUtf count", {0}, [](ByteArray& b) { b.ReadUtf(); }},
      {"ReadLong sign", {0x01}, [](ByteArray& b) { b.ReadLong(true); }},
      {"ReadLong digits", {0x03, 0x00, 0x01}, [](ByteArray& b) { b.ReadLong(true); }},
      {"ReadLong huge count", {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x01}, [](ByteArray& b) { b.ReadLong(false); }},
  };
  for (const auto& c : cases) {
    ByteArray b = Over(c.bytes);
    EXPECT_THROW(c.read(b), platform::EndOfStreamException) << c.name;
    // A failed typed read leaves the position at the end, so the bytes that were there count as
    // taken. ReadBytes differs: when its destination is too small, the position stays put.
    EXPECT_EQ(b.Postion(), b.Length()) << c.name;
  }
}

TEST(ByteArrayTest, TextReadsDecodeUtf8OrFail) {
  ByteArray empty = Over({0x00, 0x00});
  EXPECT_EQ(empty.ReadUtf(), "");
  ByteArray shortText = Over({'a', 'b', 'c', 'd'});
  // Asking for 10 bytes where 4 remain returns those 4 without failing.
  EXPECT_EQ(shortText.ReadUtfBytes(10), "abcd");
  EXPECT_EQ(shortText.ReadUtfBytes(0), "");
  ByteArray multi = Over({0xE4, 0xB8, 0xAD});
  // The charset name does not change the result here: these bytes are decoded as UTF-8 although
  // gb2312 is asked for.
  EXPECT_EQ(multi.ReadMultiByte(3, "gb2312"), "\xE4\xB8\xAD");

  struct Case {
    const char* name;
    Bytes bytes;
  };
  // Reading is strict where writing is lenient: WriteUtf replaces ill-formed bytes, while ReadUtf
  // raises an exception for them. The first two bytes of each case are the text's length.
  const Case invalid[] = {
      {"lone continuation", {0x00, 0x01, 0x80}},
      {"cut sequence", {0x00, 0x02, 0xE4, 0xB8}},
      {"overlong", {0x00, 0x02, 0xC0, 0xAF}},
      {"surrogate", {0x00, 0x03, 0xED, 0xA0, 0x80}},
      {"past U+10FFFF", {0x00, 0x04, 0xF4, 0x90, 0x80, 0x80}},
  };
  for (const auto& c : invalid) {
    ByteArray b = Over(c.bytes);
    EXPECT_THROW(b.ReadUtf(), platform::DecodingException) << c.name;
  }
  // The length is taken as a signed short, so 80 00 means -32768 and is rejected as an argument,
  // not as a decoding error.
  ByteArray negative = Over({0x80, 0x00, 'a'});
  EXPECT_THROW(negative.ReadUtf(), platform::ArgumentException);
}

TEST(ByteArrayTest, TooLongTextIsRefusedWhole) {
  ByteArray b;
  // 65535 is the largest length the two-byte count can hold; with the count itself the buffer
  // reaches 65537.
  b.WriteUtf(std::string(65535, 'x'));
  EXPECT_EQ(b.Length(), 65537);
  EXPECT_THROW(b.WriteUtf(std::string(65536, 'x')), platform::ArgumentOutOfRangeException);
  // The unchanged length shows the check comes before the count is written, so no half-written
  // field stays behind.
  EXPECT_EQ(b.Length(), 65537);
  EXPECT_THROW(b.WriteMultiByte(std::nullopt, "utf-8"), platform::ArgumentNullException);
}

TEST(ByteArrayTest, RawBytesCopyWhatFits) {
  ByteArray b = Over({1, 2, 3, 4, 5});
  auto destination = platform::Bytes::New(4);
  EXPECT_EQ(b.ReadBytes(destination->Span(), 1, 2), 2);
  EXPECT_EQ(destination->ToString(), std::string("\0\1\2\0", 4));
  // Three bytes remain and three are asked for, but from offset 2 they would need five places in a
  // destination of four.
  EXPECT_THROW(b.ReadBytes(destination->Span(), 2, 3), platform::IndexOutOfRangeException);
  EXPECT_EQ(b.Postion(), 2) << "a failing read takes nothing";
  // The request is cut to the 3 bytes left before the room is checked, so asking for 100 is fine.
  // At the end the result is 0, not an exception.
  EXPECT_EQ(b.ReadBytes(destination->Span(), 0, 100), 3);
  EXPECT_EQ(b.ReadBytes(destination->Span(), 0, 100), 0);
  ByteArray w;
  // Offset 1 plus count 2 passes the end of a two-byte source; a negative offset gets a different
  // exception. Neither writes anything.
  EXPECT_THROW(w.WriteBytes(Bytes{1, 2}, 1, 2), platform::ArgumentException);
  EXPECT_THROW(w.WriteBytes(Bytes{1, 2}, -1, 1), platform::ArgumentOutOfRangeException);
  EXPECT_EQ(w.Length(), 0);
}

TEST(ByteArrayTest, GrowableStorageStartsAt256AndDoubles) {
  ByteArray b;
  EXPECT_EQ(b.Buffer()->Length(), 0);
  b.WriteBytes(Bytes{1, 2, 3});
  EXPECT_EQ(b.Length(), 3);
  EXPECT_EQ(b.Buffer()->Length(), 256);
  EXPECT_EQ(b.Buffer()->Get(3), 0);
  // 3 + 254 = 257 bytes exceed 256, so the capacity doubles to 512.
  b.WriteBytes(Bytes(254, 7));
  EXPECT_EQ(b.Buffer()->Length(), 512);
  // 257 + 2000 = 2257 is more than twice 512, so the capacity becomes exactly 2257, and the single
  // byte after it doubles that to 4514.
  b.WriteBytes(Bytes(2000, 7));
  EXPECT_EQ(b.Buffer()->Length(), 2257) << "a write past twice the capacity grows to its need";
  b.WriteByte(1);
  EXPECT_EQ(b.Buffer()->Length(), 4514);
}

TEST(ByteArrayTest, PositionPastTheContentZeroFillsTheGap) {
  ByteArray b;
  b.WriteByte(9);
  // Moving the position alone leaves the length at 1. The write at 4 then extends it to 5 and
  // fills places 1 to 3 with zeros.
  b.SetPostion(4);
  EXPECT_EQ(b.Length(), 1);
  b.WriteByte(5);
  EXPECT_EQ(Hex(b.BufferArray()), Hex({9, 0, 0, 0, 5}));
  EXPECT_THROW(b.SetPostion(-1), platform::ArgumentOutOfRangeException);
  EXPECT_EQ(b.Postion(), 5);
}

TEST(ByteArrayTest, FixedStorageIsTheGivenArrayAndDoesNotGrow) {
  auto array = std::make_shared<platform::Bytes>(Bytes{0, 0, 0});
  ByteArray b(array);
  b.WriteShort(0x0102);
  EXPECT_EQ(array->Get(0), 1);
  EXPECT_EQ(b.Buffer(), array);
  // One place is left and a short needs two. The refused write changes neither the last byte nor
  // the position, which is why a single byte still fits afterwards.
  EXPECT_THROW(b.WriteShort(5), platform::NotSupportedException);
  EXPECT_EQ(Hex(b.BufferArray()), Hex({1, 2, 0}));
  EXPECT_EQ(b.Postion(), 2);
  b.WriteByte(3);
  EXPECT_EQ(array->Get(2), 3);
}

TEST(ByteArrayTest, StreamConstructorSharesTheStream) {
  auto stream = std::make_shared<MemoryStream>();
  ByteArray a(stream), b(stream);
  a.WriteInt(7);
  // Both wrappers use the stream's own position, which stands at 4 after the write, so rewinding
  // through b also moves a.
  b.SetPostion(0);
  EXPECT_EQ(b.ReadInt(), 7);
  EXPECT_EQ(a.Stream(), stream);
}

TEST(ByteArrayTest, ClearedBufferRefusesEverything) {
  ByteArray b;
  b.WriteInt(1);
  b.Clear();
  EXPECT_THROW(b.Length(), platform::InvalidOperationException);
  EXPECT_THROW(b.WriteInt(1), platform::InvalidOperationException);
  EXPECT_THROW(b.ReadInt(), platform::InvalidOperationException);
  EXPECT_THROW(b.Compress(), platform::InvalidOperationException);
}

TEST(ByteArrayTest, CompressionRoundTripsTheWholeStorage) {
  ByteArray b;
  // Each entry takes 2 + 12 bytes, so the content is 1400 bytes in a capacity of 2048, which
  // leaves 648 zeros of padding.
  for (int i = 0; i < 100; ++i) b.WriteUtf("message body");
  const Bytes content = b.BufferArray();
  const std::int32_t capacity = b.Buffer()->Length();
  b.Compress();
  EXPECT_EQ(b.Postion(), 0);
  EXPECT_LT(b.Length(), static_cast<std::int32_t>(content.size()));
  EXPECT_EQ(b.Buffer()->Length(), b.Length());
  EXPECT_EQ(b.ReadByte(), 0x78) << "a zlib header";
  // The byte just read moved the position to 1, yet inflating still starts from the beginning of
  // the storage.
  b.Uncompress();
  EXPECT_EQ(b.Postion(), 0);
  ASSERT_EQ(b.Length(), capacity) << "the padding up to the capacity was compressed too";
  Bytes expected = content;
  expected.resize(static_cast<std::size_t>(capacity), 0);
  EXPECT_EQ(b.BufferArray(), expected);
  // The inflated data sits in storage that cannot grow, so one byte more than its capacity is
  // refused.
  EXPECT_THROW(b.WriteBytes(Bytes(static_cast<std::size_t>(capacity) + 1, 1)), platform::NotSupportedException);
}

TEST(ByteArrayTest, InflatingStopsAtTheStreamsEnd) {
  const Bytes body{'h', 'e', 'l', 'l', 'o'};
  Bytes stream = ByteArray::CompressByte(body);
  EXPECT_EQ(ByteArray::DeCompressByte(stream), body);
  // Bytes after the end of the zlib stream are ignored. This is what lets a growable buffer be
  // inflated, since its storage is zero-padded up to 256.
  stream.insert(stream.end(), {0, 0, 0, 0xDE, 0xAD});
  EXPECT_EQ(ByteArray::DeCompressByte(stream), body);
  // A growable buffer holding a zlib body inflates despite its padding.
  ByteArray b;
  b.WriteBytes(ByteArray::CompressByte(body));
  b.Uncompress();
  EXPECT_EQ(b.BufferArray(), body);
}

TEST(ByteArrayTest, UncompressOfBadDataFailsAndLeavesTheBufferUnchanged) {
  const Bytes full = ByteArray::CompressByte(Bytes(1000, 'z'));
  struct Case {
    const char* name;
    Bytes bytes;
  };
  // A zlib stream ends in a four-byte checksum. Cutting six bytes therefore also removes
  // compressed data, while flipping the last byte damages the checksum alone.
  const Case cases[] = {
      {"garbage", {'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'}},
      {"empty", {}},
      {"cut before its end", Bytes(full.begin(), full.end() - 6)},
      {"bad checksum", [&full] {
         Bytes b = full;
         b.back() ^= 0xFF;
         return b;
       }()},
  };
  for (const auto& c : cases) {
    ByteArray b = Over(c.bytes);
    // A position other than 0 makes an unwanted rewind visible; the empty case has no byte to step
    // over.
    if (!c.bytes.empty()) b.SetPostion(1);
    EXPECT_THROW(b.Uncompress(), platform::DecodingException) << c.name;
    EXPECT_EQ(b.BufferArray(), c.bytes) << c.name;
    EXPECT_EQ(b.Postion(), c.bytes.empty() ? 0 : 1) << c.name;
  }
}

TEST(ByteArrayTest, InflatingPastTheLimitFails) {
  const std::size_t before = ByteArray::MaxUncompressSize();
  EXPECT_EQ(before, 64u << 20);
  const Bytes stream = ByteArray::CompressByte(Bytes(5000, 'a'));
  // The limit is inclusive: 5000 bytes inflate under a limit of 5000 and fail under 4999. Even a
  // limit of 0 accepts an empty body.
  ByteArray::SetMaxUncompressSize(5000);
  EXPECT_EQ(ByteArray::DeCompressByte(stream).size(), 5000u);
  ByteArray::SetMaxUncompressSize(4999);
  EXPECT_THROW(ByteArray::DeCompressByte(stream), platform::DecodingException);
  ByteArray::SetMaxUncompressSize(0);
  EXPECT_TRUE(ByteArray::DeCompressByte(ByteArray::CompressByte(Bytes{})).empty());
  // The limit is static, so it has to be put back for the tests that run afterwards in this
  // process.
  ByteArray::SetMaxUncompressSize(before);
}

}  // namespace
}  // namespace kova
