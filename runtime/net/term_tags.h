// The tags of the binary term format the message codec speaks, and its bounds. A whole
// message starts with kVersion; every term starts with one tag byte.
#pragma once

#include <cstdint>

namespace kova::Com::KvEngine::Net {

namespace TermTag {
inline constexpr std::uint8_t kVersion = 131;
inline constexpr std::uint8_t kSmallInteger = 'a';  // 1 unsigned byte
inline constexpr std::uint8_t kInteger = 'b';       // int32, big-endian
inline constexpr std::uint8_t kAtom = 'd';          // 16-bit length, the characters
inline constexpr std::uint8_t kSmallTuple = 'h';    // arity byte, the elements
inline constexpr std::uint8_t kNil = 'j';           // the empty list
inline constexpr std::uint8_t kString = 'k';        // 16-bit length, the bytes
inline constexpr std::uint8_t kList = 'l';          // int32 count, the elements, the tail
inline constexpr std::uint8_t kBinary = 'm';        // int32 length, the bytes
inline constexpr std::uint8_t kSmallBig = 'n';      // digit count byte, sign, digits
inline constexpr std::uint8_t kLargeBig = 'o';      // 4-byte digit count, sign, digits
}  // namespace TermTag

// Tuples and lists nested deeper than this fail to decode (and to encode).
inline constexpr int kMaxTermDepth = 256;
// A tuple's arity is one byte and the id takes one element.
inline constexpr std::size_t kMaxMessageFields = 254;

}  // namespace kova::Com::KvEngine::Net
