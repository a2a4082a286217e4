/*
 * Lower-cases text by way of UTF-16: surrogate pairs are joined into code points, mapped one by
 * one, and split again before the conversion back to UTF-8.
 */
#include <unicode/uchar.h>

#include "platform/text.h"

namespace kova::platform {

std::string UnicodeLower(std::string_view text) {
  const std::u16string units = Utf8ToUtf16(text);
  std::u16string lowered;
  lowered.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t point = units[i];
    // Utf8ToUtf16 pairs every surrogate it writes.
    if (IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      point = CombineSurrogates(units[i], units[i + 1]);
      // The low half is consumed here, or the loop would map it again as a unit of its own.
      ++i;
    }
    const auto lower = static_cast<char32_t>(u_tolower(static_cast<UChar32>(point)));
    if (lower >= 0x10000) {
      // U+10428 leaves 0x428 after the subtraction: the top bits give 0xD801, the low ten 0xDC28.
      lowered.push_back(static_cast<char16_t>(0xD800 + ((lower - 0x10000) >> 10)));
      lowered.push_back(static_cast<char16_t>(0xDC00 + ((lower - 0x10000) & 0x3FF)));
    } else {
      lowered.push_back(static_cast<char16_t>(lower));
    }
  }
  return Utf16ToUtf8(lowered);
}

}  // namespace kova::platform
