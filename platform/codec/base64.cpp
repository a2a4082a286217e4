/*
 * Converts bytes to Base64 text and back, working in groups of 24 bits: three bytes on one side,
 * four characters of six bits each on the other. Encoding looks characters up in kAlphabet, and
 * decoding uses kTable, the reverse table built from it at compile time. Both directions treat the
 * last, incomplete group apart, since that is where "=" stands in for missing bytes.
 */
#include "platform/codec/base64.h"

#include <fmt/format.h>

#include <array>

#include "platform/core/exception.h"

namespace kova::platform {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kSkip = -2;
constexpr std::int8_t kBad = -1;

constexpr std::array<std::int8_t, 256> MakeTable() {
  std::array<std::int8_t, 256> table{};
  for (auto& t : table) t = kBad;
  // The cast to unsigned char keeps the index from going negative where char is signed. Looping to
  // 64 leaves out the string's closing zero, which stays kBad.
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  for (char c : {' ', '\t', '\r', '\n'}) table[static_cast<unsigned char>(c)] = kSkip;
  return table;
}
constexpr std::array<std::int8_t, 256> kTable = MakeTable();

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> data) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((data.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= data.size(); i += 3) {
    const std::uint32_t n = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  if (const std::size_t rest = data.size() - i; rest > 0) {
    // Missing bytes count as zero bits. The two bytes of "Ma" make n = 0x4D6100, whose sextets 19,
    // 22 and 4 give "TWE", and one "=" completes the group.
    const std::uint32_t n = (data[i] << 16) | (rest == 2 ? data[i + 1] << 8 : 0);
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string Base64Encode(std::string_view text) {
  return Base64Encode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<std::uint8_t> Base64Decode(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t group = 0;
  int inGroup = 0;  // sextets in the current group of four
  int padding = 0;  // "=" seen so far
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::int8_t v = kTable[c];
    if (v == kSkip) continue;
    // "=" has no value in kTable, so it must be caught before the kBad test below.
    if (c == '=') {
      // Padding fills the third and fourth place of the last group only.
      if (inGroup < 2 || ++padding > 2) throw FormatException(fmt::format("Base64 text has misplaced padding at {}", i));
      group <<= 6;
      if (++inGroup == 4) {
        out.push_back(static_cast<std::uint8_t>(group >> 16));
        // The place of "=" was filled with six zero bits, so the byte positions match those of a
        // full group. "TWE=" yields two bytes, and with two "=" only the first byte is real.
        if (padding == 1) out.push_back(static_cast<std::uint8_t>(group >> 8));
        inGroup = 0;
      }
      continue;
    }
    if (v == kBad) throw FormatException(fmt::format("Base64 text has a character outside the alphabet at {}", i));
    if (padding > 0) throw FormatException(fmt::format("Base64 text goes on after its padding at {}", i));
    group = (group << 6) | static_cast<std::uint32_t>(v);
    if (++inGroup == 4) {
      out.push_back(static_cast<std::uint8_t>(group >> 16));
      out.push_back(static_cast<std::uint8_t>(group >> 8));
      out.push_back(static_cast<std::uint8_t>(group));
      inGroup = 0;
      group = 0;
    }
  }
  if (inGroup != 0) throw FormatException("Base64 text length is not a multiple of four");
  return out;
}

}  // namespace kova::platform
