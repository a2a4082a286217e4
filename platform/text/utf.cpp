#include <cstdint>

#include <fmt/format.h>

#include "platform/core/exception.h"
#include "platform/text.h"

namespace kova::platform {
namespace {

// One step of decoding: a code point, or kInvalid for an ill-formed piece of `length` bytes.
struct Decoded {
  char32_t codePoint;
  std::size_t length;
};
constexpr char32_t kInvalid = 0xFFFFFFFF;

// The well-formed byte sequences: the lead byte fixes the length and the range of the second
// byte (which rules out overlong forms, surrogates and values above U+10FFFF); later bytes
// are plain continuation bytes. A piece ends at the first byte that breaks the pattern.
Decoded DecodeOne(std::string_view bytes, std::size_t at) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length;
  unsigned char secondMin = 0x80, secondMax = 0xBF;
  char32_t value;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F;
    if (lead == 0xE0) secondMin = 0xA0;
    if (lead == 0xED) secondMax = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07;
    if (lead == 0xF0) secondMin = 0x90;
    if (lead == 0xF4) secondMax = 0x8F;
  } else {
    return {kInvalid, 1};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (at + i >= bytes.size()) return {kInvalid, i};
    const auto byte = static_cast<unsigned char>(bytes[at + i]);
    const unsigned char low = i == 1 ? secondMin : 0x80, high = i == 1 ? secondMax : 0xBF;
    if (byte < low || byte > high) return {kInvalid, i};
    value = (value << 6) | (byte & 0x3F);
  }
  return {value, length};
}

void AppendUtf16(std::u16string& out, char32_t codePoint) {
  if (codePoint < 0x10000) {
    out.push_back(static_cast<char16_t>(codePoint));
  } else {
    codePoint -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
  }
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

// Calls visit(codePoint) for each decoded code point, U+FFFD for each ill-formed piece, or,
// when strict, throws at the first ill-formed piece.
template <typename Visit>
void Decode(std::string_view utf8, bool strict, Visit&& visit) {
  for (std::size_t at = 0; at < utf8.size();) {
    const Decoded d = DecodeOne(utf8, at);
    if (d.codePoint == kInvalid) {
      if (strict) {
        throw DecodingException(fmt::format("Invalid UTF-8 byte sequence at offset {}.", at));
      }
      visit(char32_t{kReplacementCharacter});
    } else {
      visit(d.codePoint);
    }
    at += d.length;
  }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  Decode(utf8, false, [&](char32_t c) { AppendUtf16(out, c); });
  return out;
}

std::u16string Utf8ToUtf16Strict(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  Decode(utf8, true, [&](char32_t c) { AppendUtf16(out, c); });
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    if (IsHighSurrogate(unit) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
      AppendUtf8(out, CombineSurrogates(unit, utf16[i + 1]));
      ++i;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      AppendUtf8(out, kReplacementCharacter);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  Decode(utf8, false, [&](char32_t c) { units += c >= 0x10000 ? 2 : 1; });
  return units;
}

std::string Utf16Cut(std::string_view utf8, std::size_t maxUnits) {
  return Utf16Substring(utf8, 0, maxUnits);
}

std::string Utf16Substring(std::string_view utf8, std::size_t start, std::size_t count) {
  const std::size_t end = count > SIZE_MAX - start ? SIZE_MAX : start + count;
  std::string out;
  std::size_t unit = 0;  // index of the first unit of the code point being visited
  Decode(utf8, false, [&](char32_t c) {
    const std::size_t width = c >= 0x10000 ? 2 : 1;
    if (unit >= start && unit + width <= end) AppendUtf8(out, c);
    unit += width;
  });
  return out;
}

}  // namespace kova::platform
