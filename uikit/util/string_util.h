// Length, clipping and line breaks of texts, for the widgets and the scripts. Texts are UTF-8;
// lengths and limits count UTF-16 units, as the labels do. Static operations only.
#pragma once

#include <string>

namespace kova {

class StringUtil {
 public:
  StringUtil() = default;

  // The number of UTF-16 units of `str` (a byte that is not valid UTF-8 counts as one U+FFFD).
  static int GetStrLength(const std::string& str);
  // `str` itself when it has at most `limitLength` units; otherwise its first `limitLength`
  // units followed by `replaceStr`. A cut that would fall between the two units of one
  // character moves back before that character, so the kept part never exceeds the limit.
  // A negative limit raises ArgumentOutOfRangeException.
  static std::string ChangeToLimitStr(const std::string& str, int limitLength, const std::string& replaceStr);
  // Every backslash followed by the letter n (two characters) becomes one line feed, scanning
  // from the left.
  static std::string BR(const std::string& str);
};

}  // namespace kova
