/*
 * Decodes single terms from a ByteArray, advancing its position as it goes. A reader picks the
 * layout from the tag byte, which the caller passes in or the reader takes itself. Lengths and
 * counts go through one check against the bytes left, so a corrupt count fails before it can size
 * a loop or an allocation. List readers also hold a TermDepth on the decode's shared depth
 * counter, which bounds nesting across the whole message.
 */
#include "runtime/net/term_readers.h"

#include <limits>

#include "foundation/glog.h"
#include "platform/core/exception.h"
#include "runtime/net/term_tags.h"

namespace kova::Com::KvEngine::Net {

TermDepth::TermDepth(int& depth) : depth_(depth) {
  if (++depth_ > kMaxTermDepth) {
    // A constructor that throws gets no destructor call, so the increment is undone here to keep
    // the shared counter balanced.
    --depth_;
    throw platform::DecodingException("Terms nest deeper than " + std::to_string(kMaxTermDepth));
  }
}

namespace TermReader {

namespace {

// The same failure as a read past the end of the buffer.
[[noreturn]] void CountPastTheEnd(ByteArray& bs) {
  // Leaves no bytes to read for a caller that catches the exception.
  bs.SetPostion(bs.Length());
  throw platform::EndOfStreamException("Unable to read beyond the end of the stream.");
}

// Takes 64 bits so that an unsigned 32-bit count such as 3,000,000,000 stays positive and is
// refused, not wrapped. Once it passes, the count is at most BytesLeft, so the narrowing loses
// nothing.
std::int32_t Checked(ByteArray& bs, std::int64_t count) {
  if (count < 0 || count > BytesLeft(bs)) CountPastTheEnd(bs);
  return static_cast<std::int32_t>(count);
}

void LogForeignTag(bool isLog, std::string_view reader, std::uint8_t tag) {
  if (isLog) LogString("", "", std::string("读取后端数据时") + std::string(reader) + "->flag:" + std::to_string(tag));
}

}  // namespace

// A position beyond the length counts as 0 bytes left, never a negative number.
std::int32_t BytesLeft(const ByteArray& bs) { return std::max(0, bs.Length() - bs.Postion()); }

std::int32_t ReadShortCount(ByteArray& bs) { return Checked(bs, bs.ReadShort()); }

std::int32_t ReadIntCount(ByteArray& bs) { return Checked(bs, bs.ReadInt()); }

std::string ReadAtom(ByteArray& bs) { return bs.ReadUtfBytes(ReadShortCount(bs)); }

std::int64_t ReadBigInteger(ByteArray& bs, bool notLarge) {
  // The count in the byte order ByteArray::ReadLong reads it.
  const std::int64_t count = notLarge ? bs.ReadUnsignedByte() : bs.ReadUnsignedInt();
  const std::uint8_t sign = bs.ReadByte();
  Checked(bs, count);
  // Must precede the loop: with at most 8 digits the largest shift is 56, within the 64-bit
  // magnitude.
  if (count > 8) throw platform::DecodingException("An integer of " + std::to_string(count) + " digits is beyond 64 bits");
  std::uint64_t magnitude = 0;
  // Digits are bytes, least significant first: 44 then 1 gives 44 + 1 * 256 = 300, and sign 1
  // makes it -300. A count of 0 gives 0.
  for (std::int64_t i = 0; i < count; ++i) magnitude |= static_cast<std::uint64_t>(bs.ReadByte()) << (8 * i);
  constexpr std::uint64_t kMax = std::numeric_limits<std::int64_t>::max();
  if (sign == 1) {
    // The negative range reaches one further than the positive, so a magnitude of 2^63 is still
    // allowed here. Negating in unsigned arithmetic avoids signed overflow for it.
    if (magnitude > kMax + 1) throw platform::DecodingException("An integer below the 64-bit range");
    return static_cast<std::int64_t>(0 - magnitude);
  }
  if (magnitude > kMax) throw platform::DecodingException("An integer above the 64-bit range");
  return static_cast<std::int64_t>(magnitude);
}

bool ReadBool(std::uint8_t tag, ByteArray& bs, bool isLog) {
  if (tag == TermTag::kSmallInteger) return bs.ReadByte() != 0;
  // Any atom other than "true" reads as false, without a log line.
  if (tag == TermTag::kAtom) return ReadAtom(bs) == "true";
  LogForeignTag(isLog, "ReadBool出错", tag);
  return false;
}

std::string ReadString(std::uint8_t tag, ByteArray& bs, bool isLog) {
  switch (tag) {
    case TermTag::kBinary: return bs.ReadUtfBytes(ReadIntCount(bs));
    case TermTag::kString: return bs.ReadUtfBytes(ReadShortCount(bs));
    case TermTag::kNil: return {};
    default: LogForeignTag(isLog, "ReadString时出错", tag); return {};
  }
}

std::int64_t ReadLong(std::uint8_t tag, ByteArray& bs, bool isLog) {
  switch (tag) {
    case TermTag::kSmallInteger: return bs.ReadByte();
    case TermTag::kInteger: return bs.ReadInt();
    case TermTag::kSmallBig: return ReadBigInteger(bs, true);
    case TermTag::kLargeBig: return ReadBigInteger(bs, false);
    default: LogForeignTag(isLog, "ReadLong出错", tag); return 0;
  }
}

// Takes no big-integer tags: 'n' or 'o' gives 0 here, while ReadLong decodes them.
std::int32_t ReadInt(std::uint8_t tag, ByteArray& bs, bool isLog) {
  if (tag == TermTag::kSmallInteger) return bs.ReadByte();
  if (tag == TermTag::kInteger) return bs.ReadInt();
  LogForeignTag(isLog, "ReadInt时出错", tag);
  return 0;
}

std::int32_t ReadInt(ByteArray& bs, bool isLog) { return ReadInt(bs.ReadByte(), bs, isLog); }

std::string ReadString(ByteArray& bs, bool isLog) { return ReadString(bs.ReadByte(), bs, isLog); }

std::optional<std::vector<std::int32_t>> ReadIntList(ByteArray& bs, DecodeState& state) {
  const std::uint8_t tag = bs.ReadByte();
  std::vector<std::int32_t> list;
  // Small integers may arrive packed as a byte string, so bytes 1, 2, 3 become the list 1, 2, 3
  // with no tag per element and no tail.
  if (tag == TermTag::kString) {
    const std::int32_t count = ReadShortCount(bs);
    list.reserve(count);
    for (std::int32_t i = 0; i < count; ++i) list.push_back(bs.ReadByte());
  } else if (tag == TermTag::kList) {
    const TermDepth depth(state.depth);
    const std::int32_t count = ReadIntCount(bs);
    for (std::int32_t i = 0; i < count; ++i) list.push_back(ReadInt(bs, state.isLog));
    bs.ReadByte();  // the tail
  }
  if (list.empty()) return std::nullopt;
  return list;
}

std::optional<std::vector<std::string>> ReadStrList(ByteArray& bs, DecodeState& state) {
  if (bs.ReadByte() != TermTag::kList) return std::nullopt;
  const TermDepth depth(state.depth);
  const std::int32_t count = ReadIntCount(bs);
  std::vector<std::string> list;
  for (std::int32_t i = 0; i < count; ++i) list.push_back(ReadString(bs, state.isLog));
  bs.ReadByte();  // the tail
  if (list.empty()) return std::nullopt;
  return list;
}

void LogString(std::string_view name, std::string_view type, std::string_view value) {
  GLog::Info(std::string("属性名：") + std::string(name) + " 属性类型:" + std::string(type) + " 值:" + std::string(value));
}

}  // namespace TermReader

}  // namespace kova::Com::KvEngine::Net
