/*
 * Measures and clips texts in UTF-16 units, and replaces written line breaks byte by byte.
 */
#include "uikit/util/string_util.h"

#include "platform/core.h"
#include "platform/text.h"

namespace kova {

int StringUtil::GetStrLength(const std::string& str) { return static_cast<int>(platform::Utf16Length(str)); }

std::string StringUtil::ChangeToLimitStr(const std::string& str, int limitLength, const std::string& replaceStr) {
  // Checked before the cast below, which would turn a negative limit into a huge one.
  if (limitLength < 0) throw platform::ArgumentOutOfRangeException("The limit must not be negative", "limitLength");
  if (platform::Utf16Length(str) <= static_cast<std::size_t>(limitLength)) return str;
  // The suffix comes on top of the limit: "abcdef" with 3 and "..." gives "abc...".
  return platform::Utf16Cut(str, static_cast<std::size_t>(limitLength)) + replaceStr;
}

std::string StringUtil::BR(const std::string& str) {
  std::string out;
  out.reserve(str.size());
  for (std::size_t i = 0; i < str.size(); ++i) {
    if (str[i] == '\\' && i + 1 < str.size() && str[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += str[i];
    }
  }
  return out;
}

}  // namespace kova
