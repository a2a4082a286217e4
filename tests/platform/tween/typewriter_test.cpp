/*
 * Checks the text a typewriter effect shows after a given number of units, and the count of units
 * a text holds. Units are UTF-16 code units of the visible text, though the strings here are
 * UTF-8: a CJK character counts one and an emoji two. The table drives RevealText, the second test
 * VisibleLength.
 */
#include <gtest/gtest.h>

#include "platform/tween/typewriter.h"

namespace kova::platform {
namespace {

TEST(TypewriterTest, RevealsUnitsKeepingTagsWholeAndBalanced) {
  struct Case {
    const char* name;
    const char* start;
    const char* end;
    std::size_t revealed;
    bool richText;
    const char* expected;
  };
  // The revealed units of the new text push out as many from the front of the old one: "ne"
  // replaces "ol", which leaves "ned text".
  const Case cases[] = {
      {"nothing yet", "", "hello", 0, true, ""},
      {"part of plain text", "", "hello", 3, true, "hel"},
      {"count past the end", "", "hi", 9, true, "hi"},
      {"a tag before the cut comes whole", "", "<color=#ff0000>red</color> x", 1, true, "<color=#ff0000>r</color>"},
      {"tags after the cut stay, empty", "", "a<b>bc</b>", 1, true, "a<b></b>"},
      {"nested tags", "", "<size=20><i>ab</i></size>", 1, true, "<size=20><i>a</i></size>"},
      {"an unbalanced tag is plain text", "", "<b>ab", 2, true, "<b"},
      {"without rich text tags are plain text", "", "<b>ab</b>", 2, false, "<b"},
      {"the old text stays past the count", "old text", "new", 2, true, "ned text"},
      {"the old text's tags stay with it", "<b>old</b>", "", 1, true, "<b>ld</b>"},
      {"CJK counts one unit each", "", "你好世界", 2, true, "你好"},
      {"a surrogate pair is never split", "", "a\xF0\x9F\x98\x80" "b", 2, true, "a"},
      {"a whole pair", "", "a\xF0\x9F\x98\x80" "b", 3, true, "a\xF0\x9F\x98\x80"},
      {"the old text's split pair goes too", "\xF0\x9F\x98\x80" "z", "x", 1, true, "xz"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RevealText(c.start, c.end, c.revealed, c.richText), c.expected) << c.name;
  }
}

TEST(TypewriterTest, VisibleLengthCountsUnitsOutsideTags) {
  EXPECT_EQ(VisibleLength("<color=red>ab</color>c", true), 3u);
  // With rich text off the tags count too: 11 + 2 + 8 + 1 = 22.
  EXPECT_EQ(VisibleLength("<color=red>ab</color>c", false), 22u);
  EXPECT_EQ(VisibleLength("<b>ab", true), 5u);
  EXPECT_EQ(VisibleLength("\xF0\x9F\x98\x80", true), 2u);
}

}  // namespace
}  // namespace kova::platform
