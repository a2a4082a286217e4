// The one UTF-8 <-> UTF-16 helper, and ASCII case folding. Texts are UTF-8 everywhere; wherever the client counts
// characters it counts UTF-16 code units, and converts here. Every function but the strict
// decoder is total: bad input becomes U+FFFD and every result is well-formed, nothing throws,
// so mesh rebuilds stay safe.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kova::platform {

// `text` with the ASCII letters A-Z lower-cased; every other byte (UTF-8 included) is kept, so
// bundle and path names fold the same way on every locale.
std::string AsciiLower(std::string_view text);
// Whether `text` starts with `prefix`, ASCII letters compared without case (URL schemes).
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

inline constexpr char16_t kReplacementCharacter = u'\uFFFD';

inline constexpr bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline constexpr bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
inline constexpr char32_t CombineSurrogates(char16_t high, char16_t low) {
  return 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
}

// Each ill-formed piece (a stray continuation byte, a sequence cut short, an overlong form,
// an encoded surrogate, a value above U+10FFFF) becomes one U+FFFD per maximal invalid
// subsequence, the way most decoders count them; the bytes after it are decoded normally.
std::u16string Utf8ToUtf16(std::string_view utf8);

// Like Utf8ToUtf16 but throws DecodingException (naming the byte offset) on ill-formed input,
// for byte readers that must report bad data instead of mending it.
std::u16string Utf8ToUtf16Strict(std::string_view utf8);

// A surrogate without its partner becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// The number of UTF-16 units the text decodes to (invalid bytes count as their U+FFFD).
std::size_t Utf16Length(std::string_view utf8);

// The first `maxUnits` UTF-16 units of the text. A surrogate pair that the limit would split
// is left out whole, so the result never exceeds the limit.
std::string Utf16Cut(std::string_view utf8, std::size_t maxUnits);

// Units [start, start + count) of the text, clamped to its length. A surrogate pair split by
// either end is left out whole, so the result holds at most `count` units.
std::string Utf16Substring(std::string_view utf8, std::size_t start, std::size_t count);

// `text` lower-cased code point by code point with Unicode's simple case mapping (ICU's
// u_tolower: one code point to one, the same on every locale, "İ" to "i" without a dot);
// invalid bytes become U+FFFD first. For searches that ignore case across scripts.
std::string UnicodeLower(std::string_view text);

}  // namespace kova::platform
