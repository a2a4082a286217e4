// The readers of single terms from a ByteArray, for the message codec. Every count or length
// from the wire is checked against the bytes left before anything is read or allocated: a
// negative or larger one raises the buffer's end-of-data error (EndOfStreamException); a
// malformed term raises DecodingException. Readers given a tag take the term after it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/byte_array.h"

namespace kova::Com::KvEngine::Net {

// What one decode carries down the terms: how deep it is and whether fields are logged.
struct DecodeState {
  int depth = 0;
  bool isLog = false;
};

// Counts one more level of nesting for its lifetime; past kMaxTermDepth it raises DecodingException.
class TermDepth {
 public:
  explicit TermDepth(int& depth);
  ~TermDepth() { --depth_; }
  TermDepth(const TermDepth&) = delete;
  TermDepth& operator=(const TermDepth&) = delete;

 private:
  int& depth_;
};

namespace TermReader {

std::int32_t BytesLeft(const ByteArray& bs);
// A 16-bit or 32-bit count of items of at least one byte each, checked against the bytes left.
std::int32_t ReadShortCount(ByteArray& bs);
std::int32_t ReadIntCount(ByteArray& bs);
// An atom's text (after its tag).
std::string ReadAtom(ByteArray& bs);
// A 'n' or 'o' integer (after its tag): at most 8 digits and within int64, else DecodingException.
std::int64_t ReadBigInteger(ByteArray& bs, bool notLarge);

// By tag, as the codec's fields read them; an unhandled tag gives the type's zero (logged
// with `isLog`) and leaves the bytes after it unread.
bool ReadBool(std::uint8_t tag, ByteArray& bs, bool isLog);
std::string ReadString(std::uint8_t tag, ByteArray& bs, bool isLog);
std::int64_t ReadLong(std::uint8_t tag, ByteArray& bs, bool isLog);
std::int32_t ReadInt(std::uint8_t tag, ByteArray& bs, bool isLog);
// The same, reading the tag first.
std::int32_t ReadInt(ByteArray& bs, bool isLog);
std::string ReadString(ByteArray& bs, bool isLog);
// Lists of a pair's value (reading their own tag): none for a count of 0 or another tag.
std::optional<std::vector<std::int32_t>> ReadIntList(ByteArray& bs, DecodeState& state);
std::optional<std::vector<std::string>> ReadStrList(ByteArray& bs, DecodeState& state);

// One info line "属性名：" + name + " 属性类型:" + type + " 值:" + value.
void LogString(std::string_view name, std::string_view type, std::string_view value);

}  // namespace TermReader

}  // namespace kova::Com::KvEngine::Net
