/*
 * Pins down how a Regex searches UTF-8 text: unanchored, greedy and by whole characters. A pattern
 * is compiled in the constructor, so a bad one throws there, while Match, Matches, IsMatch and
 * Replace run the compiled pattern. The tests share no state.
 */
#include <gtest/gtest.h>

#include "platform/core/exception.h"
#include "platform/regex.h"

namespace kova::platform {
namespace {

TEST(RegexTest, FindsGroupsUnanchoredAndGreedy) {
  Regex pattern("code=(.*)&msg=(.*)");
  RegexMatch m = pattern.Match("result: code=1&msg=a&msg=b");
  ASSERT_TRUE(m.success);
  // "result: " takes up 8 characters, so the match starts at index 8.
  EXPECT_EQ(m.index, 8u);
  EXPECT_EQ(m.Group(1), "1&msg=a");  // greedy: the last separator splits
  EXPECT_EQ(m.Group(2), "b");
  EXPECT_EQ(m.Group(7), "");
  EXPECT_FALSE(pattern.IsMatch("code=1"));
}

TEST(RegexTest, UnicodePropertiesAndOptions) {
  EXPECT_TRUE(Regex("^\\p{Han}+$").IsMatch("中文"));
  EXPECT_FALSE(Regex("^\\p{Han}+$").IsMatch("中a"));
  EXPECT_TRUE(Regex("^\\w+$").IsMatch("Ωmega"));
  EXPECT_TRUE(Regex("abc", {.ignoreCase = true}).IsMatch("xABCx"));
  EXPECT_EQ(Regex("^b", {.multiline = true}).Matches("a\nb\nb").size(), 2u);
  RegexMatch optional = Regex("(a)|(b)").Match("b");
  EXPECT_FALSE(optional.groups[1].has_value());
  EXPECT_EQ(optional.groups[2], "b");
}

TEST(RegexTest, MatchesAndReplace) {
  Regex digits("\\d+");
  const auto all = digits.Matches("a1b22c333");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2].Group(0), "333");
  // The matches are an empty one before 中, the x, and an empty one at the end.
  EXPECT_EQ(Regex("x*").Matches("中x").size(), 3u);  // empty matches step whole characters
  EXPECT_EQ(Regex("(\\w+)@(\\w+)").Replace("a@b c@d", "$2@$1"), "b@a d@c");
  EXPECT_EQ(digits.Replace(std::string(500, '7'), "<$0>").size(), 502u);  // longer than the first guess
}

TEST(RegexTest, ABadPatternRaisesNamingWhere) {
  try {
    Regex("(unclosed");
    FAIL();
  } catch (const ArgumentException& e) {
    EXPECT_NE(e.Message().find("(unclosed"), std::string::npos);
  }
}


TEST(RegexTest, AMatchLimitEndsABacktrackingSearchWithAnError) {
  // The final b defeats $ for every split of the 16 a's, so backtracking explodes. A limited
  // search throws, so giving up can't be mistaken for finding no match.
  const std::string text = std::string(16, 'a') + "b";
  EXPECT_FALSE(Regex("(a+)+$").IsMatch(text));
  const Regex limited("(a+)+$", RegexOptions{.matchLimit = 1000});
  EXPECT_THROW(limited.Match(text), ArgumentException);
  EXPECT_THROW(limited.Replace(text, "x"), ArgumentException);
  EXPECT_TRUE(limited.IsMatch("aa"));  // an easy search stays within the limit
}

}  // namespace
}  // namespace kova::platform
