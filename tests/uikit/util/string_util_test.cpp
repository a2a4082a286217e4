#include "uikit/util/string_util.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core.h"

namespace kova {
namespace {

// "😀" is one character of two UTF-16 units; "中" one of one.
TEST(StringUtilTest, GetStrLengthCountsUtf16Units) {
  struct Case {
    std::string str;
    int length;
  };
  const Case cases[] = {
      {"", 0}, {"abc", 3}, {"中文字", 3}, {"a😀b", 4}, {"\xFF" "a", 2},  // a bad byte counts as one U+FFFD
  };
  for (const Case& c : cases) EXPECT_EQ(StringUtil::GetStrLength(c.str), c.length) << c.str;
}

TEST(StringUtilTest, ChangeToLimitStrCutsAtWholeCharacters) {
  struct Case {
    std::string str;
    int limit;
    std::string expected;
  };
  const Case cases[] = {
      {"abcdef", 3, "abc..."},
      {"abcdef", 6, "abcdef"},
      {"abcdef", 7, "abcdef"},
      {"abcdef", 0, "..."},
      {"中文字符串啊", 2, "中文..."},
      {"ab😀cd", 3, "ab..."},    // the cut would split the pair: it moves before it
      {"ab😀cd", 4, "ab😀..."},
      {"😀", 1, "..."},
      {"😀", 2, "😀"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringUtil::ChangeToLimitStr(c.str, c.limit, "..."), c.expected) << c.str << " at " << c.limit;
  }
  EXPECT_EQ(StringUtil::ChangeToLimitStr("abcdef", 2, ""), "ab");
  EXPECT_THROW(StringUtil::ChangeToLimitStr("abc", -1, "..."), platform::ArgumentOutOfRangeException);
}

TEST(StringUtilTest, BRTurnsBackslashNIntoLineFeeds) {
  struct Case {
    std::string str;
    std::string expected;
  };
  const Case cases[] = {
      {"a\\nb\\n", "a\nb\n"},
      {"no breaks", "no breaks"},
      {"\\", "\\"},
      {"\\\\n", "\\\n"},   // the first backslash stays, the pair after it breaks
      {"\\N\\t", "\\N\\t"},
      {"n\\", "n\\"},
      {"\n", "\n"},
      {"中\\n文", "中\n文"},
  };
  for (const Case& c : cases) EXPECT_EQ(StringUtil::BR(c.str), c.expected) << c.str;
}

}  // namespace
}  // namespace kova
