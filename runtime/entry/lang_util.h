// LangUtil: checks of names typed by players. Allowed are the CJK ideographs U+4E00 to U+9FA5,
// ASCII letters and digits, punctuation, modifier, math and currency symbols, "|" and "}"; a
// space is not. Texts are UTF-8; HasIllegal answers a whole character (an emoji entire, never
// half of it). Any thread (the patterns are compiled once and immutable).
#pragma once

#include <string>
#include <string_view>

namespace kova {

class LangUtil {
 public:
  static bool Illegal(std::string_view text);
  // The first character that is not allowed, or "".
  static std::string HasIllegal(std::string_view text);
  // No character outside U+4E00 to U+9FA5 ("" counts as all Chinese).
  static bool AllChinese(std::string_view text);
};

}  // namespace kova
