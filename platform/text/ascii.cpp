/*
 * Folds and compares ASCII letters by byte arithmetic, without the C locale.
 */
#include "platform/text.h"

namespace kova::platform {

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  // The size test comes first: a text shorter than the prefix never matches, an empty prefix
  // always does.
  return text.size() >= prefix.size() && AsciiLower(text.substr(0, prefix.size())) == AsciiLower(prefix);
}

}  // namespace kova::platform
