/*
 * Checks which characters a name may hold, with the first illegal one returned whole, and that the
 * all-Chinese test accepts an empty text.
 */
#include <gtest/gtest.h>

#include "runtime/entry/lang_util.h"

namespace kova {
namespace {

TEST(LangUtilTest, NamesAreCheckedCharacterByCharacter) {
  struct Case {
    const char* text;
    bool illegal;
    const char* first;
  };
  // The emoji is one character of four UTF-8 bytes; returning a single byte would fail its row.
  const Case cases[] = {
      {"王者,Hero9", false, ""},
      {"王 者", true, " "},
      {"Ab\xF0\x9F\x98\x80x", true, "\xF0\x9F\x98\x80"},  // the whole emoji
      {"a|b}c$+^", false, ""},
      {"name\tx", true, "\t"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LangUtil::Illegal(c.text), c.illegal) << c.text;
    EXPECT_EQ(LangUtil::HasIllegal(c.text), c.first) << c.text;
  }
}

TEST(LangUtilTest, AllChineseMeansOnlyIdeographs) {
  EXPECT_TRUE(LangUtil::AllChinese("王者"));
  EXPECT_FALSE(LangUtil::AllChinese("王1"));
  EXPECT_TRUE(LangUtil::AllChinese(""));
}

}  // namespace
}  // namespace kova
