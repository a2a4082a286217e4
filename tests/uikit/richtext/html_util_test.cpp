/*
 * Checks the helpers that write rich-text markup and the shared patterns that read it back.
 * Builders make single tags, converters rewrite short codes inside a text, and the patterns must
 * accept what the builders write. The patterns are static and run under one global match limit, so
 * a test that lowers the limit has to put it back.
 */
#include "uikit/richtext/html_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core.h"

namespace kova {
namespace {

struct BuildCase {
  const char* what;
  // A callable, so the helper runs inside the loop next to its expectation and not while the table
  // is being built.
  std::function<std::string()> build;
  std::string expected;
};

TEST(HtmlUtilTest, BuildersAndConvertersWriteTheMarkUp) {
  // Converters make one pass and pair an opening code with the nearest closing one, so in the
  // nested case the inner "[size=2]" stays as text and the last "[size]" is left over. Colour
  // helpers append "ff" whatever the length, which turns eight digits into ten. Without a click
  // value, Img writes a single space, hence the two spaces before "/>".
  const std::vector<BuildCase> cases = {
      {"colour", [] { return HtmlUtil::Color("hi", "ff0000"); }, "<color=#ff0000ff>hi</color>"},
      {"size int", [] { return HtmlUtil::Size("a", 30); }, "<size=30>a</size>"},
      {"size text", [] { return HtmlUtil::Size("a", "x1"); }, "<size=x1>a</size>"},
      {"bold italic", [] { return HtmlUtil::Bold(HtmlUtil::Italic("b")); }, "<b><i>b</i></b>"},
      {"image", [] { return HtmlUtil::Img("Chat.star"); }, "<img src=Chat.star scale=1 size=24 click=  />"},
      {"image click", [] { return HtmlUtil::Img("Chat.star", 0.5f, 30, "gift:9"); },
       "<img src=Chat.star scale=0.5 size=30 click=gift:9 />"},
      {"image scale two", [] { return HtmlUtil::Img("a.b", 2, 24); }, "<img src=a.b scale=2 size=24 click=  />"},
      {"link", [] { return HtmlUtil::Link("Ann", "player:7"); }, "<a href=player:7><color=#00ff00ff>[Ann]</color></a>"},
      {"link plain", [] { return HtmlUtil::Link("go", "t", "123456", false); }, "<a href=t><color=#123456ff>go</color></a>"},
      {"emoji", [] { return HtmlUtil::Emo("smile"); }, "<emo name=smile scale=1 size=24 />"},
      {"emoji codes", [] { return HtmlUtil::ReplaceEmo("a&12;b&3;", 1.5f, 20); },
       "a<emo name=&12; scale=1.5 size=20 />b<emo name=&3; scale=1.5 size=20 />"},
      {"broken codes", [] { return HtmlUtil::ReplaceEmo("&12 &; &x;", 1, 24); }, "&12 &; &x;"},
      {"size span", [] { return HtmlUtil::ReplaceSize("[size=30]big[size] x"); }, "<size=30>big</size> x"},
      {"size span over a break", [] { return HtmlUtil::ReplaceSize("[size=30]a\nb[size]"); }, "[size=30]a\nb[size]"},
      {"nested size spans", [] { return HtmlUtil::ReplaceSize("[size=1]a[size=2]b[size]c[size]"); },
       "<size=1>a[size=2]b</size>c[size]"},
      {"colour span", [] { return HtmlUtil::ReplaceColor("[color=FF0000]red[color]"); }, "<color=#FF0000ff>red</color>"},
      {"eight-digit colour span", [] { return HtmlUtil::ReplaceColor("[color=ff000080]x[color]"); },
       "<color=#ff000080ff>x</color>"},
      {"invalid UTF-8 is kept", [] { return HtmlUtil::ReplaceSize("[size=3]\xff[size]"); }, "[size=3]\xff[size]"},
  };
  for (const BuildCase& c : cases) EXPECT_EQ(c.build(), c.expected) << c.what;
}

TEST(HtmlUtilTest, StringToColorReadsFourPairsAfterTheFirstCharacter) {
  EXPECT_EQ(HtmlUtil::StringToColor("#00ff00ff"), (platform::Color{0, 1, 0, 1}));
  EXPECT_EQ(HtmlUtil::StringToColor("#FF000080"), (platform::Color{1, 0, 0, 128 / 255.0f}));
  // The first character is skipped whatever it is, and anything after the fourth pair is ignored:
  // 00, 00, ff, ff gives opaque blue.
  EXPECT_EQ(HtmlUtil::StringToColor("x0000ffffzzz"), (platform::Color{0, 0, 1, 1}));
  // The bad inputs are, in turn, one pair short, too short, not hexadecimal and empty. All throw
  // and none falls back to a default colour.
  for (const char* bad : {"#00ff00", "red", "#00gg00ff", ""}) {
    EXPECT_THROW(HtmlUtil::StringToColor(bad), platform::ArgumentException) << bad;
  }
}

// Group numbers run on through the combined pattern: 1 to 4 belong to the image, 5 and 6 to the
// link, 7 to 9 to the emoji. Code that reads them depends on this order.
TEST(HtmlUtilTest, ThePatternsReadTheBuildersTagsAndGroupAcrossTheAlternation) {
  const std::string text = "a" + HtmlUtil::Img("A.b", 2, 30, "c") + HtmlUtil::Link("L", "t") + HtmlUtil::Emo("&1;");
  const auto matches = HtmlUtil::allReg->Matches(text);
  ASSERT_EQ(matches.size(), 3u);
  EXPECT_EQ(matches[0].Group(1), "A.b");
  EXPECT_EQ(matches[0].Group(2), "2");
  EXPECT_EQ(matches[0].Group(4), "c");
  EXPECT_EQ(matches[1].Group(5), "t");
  EXPECT_EQ(matches[1].Group(6), "<color=#00ff00ff>[L]</color>");
  EXPECT_EQ(matches[2].Group(7), "&1;");
  EXPECT_EQ(matches[2].Group(9), "24");
  // Single-line: a link text may hold a line break.
  EXPECT_TRUE(HtmlUtil::aReg->IsMatch("<a href=x>a\nb</a>"));
  // A negative scale is written with its sign, which the patterns do not read.
  EXPECT_FALSE(HtmlUtil::emoReg->IsMatch(HtmlUtil::Emo("x", -1, 24)));
}

TEST(HtmlUtilTest, AHostileTextStopsAtTheMatchLimit) {
  const std::uint32_t before = HtmlUtil::MatchLimit();
  HtmlUtil::SetMatchLimit(1000);
  std::string hostile;
  // Each piece looks like the start of an image tag but is never closed by "/>", so every attempt
  // reads on and fails, and the work soon passes the limit of 1000.
  for (int i = 0; i < 2000; ++i) hostile += "<img src=a scale=1 size=2 click=";
  hostile += ">";  // the one character every tag ends with, so the search cannot skip the text
  EXPECT_THROW(HtmlUtil::allReg->Matches(hostile), platform::ArgumentException);
  // The limit is shared by all the patterns, so leaving it at 1000 could make later tests throw.
  // The match below shows that the same pattern still works after the exception.
  HtmlUtil::SetMatchLimit(before);
  EXPECT_EQ(HtmlUtil::allReg->Matches("<a href=x>y</a>").size(), 1u);
}

}  // namespace
}  // namespace kova
