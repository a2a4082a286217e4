/*
 * Checks the conversions between UTF-8 and UTF-16 and the text functions that count in UTF-16
 * units while holding UTF-8 bytes. The lenient decoder replaces bad input with U+FFFD, and its
 * result is held against the unit count, the strict decoder and the encoder on the same bytes.
 * Cutting and taking substrings build on that unit count, where a code point above U+FFFF takes
 * two units that must stay together.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "platform/core/exception.h"
#include "platform/text.h"

namespace kova::platform {
namespace {

// Spells units as hex for failure messages, since lone surrogates and U+FFFD can't be told apart
// reliably when printed as text.
std::string Hex(std::u16string_view units) {
  std::string out;
  for (char16_t u : units) out += fmt::format("{:04X} ", static_cast<unsigned>(u));
  return out;
}

TEST(TextTest, DecodesUtf8AndMendsEachIllFormedPiece) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string units;
    bool wellFormed;
  };
  // One U+FFFD stands for the longest start of a valid sequence, so E4 B8 before "a" gives one
  // mark. In E0 80 AF the 80 can't follow E0, so each byte gets its own. Some literals are split
  // in two because a hex escape would take a following "a" or "b" as another digit.
  const Case cases[] = {
      {"empty", "", u"", true},
      {"ascii", "Kova 1", u"Kova 1", true},
      {"two-byte", "\xC2\x80\xC3\xA9", u"\u0080\u00E9", true},
      {"cjk", "\xE4\xB8\xAD\xE6\x96\x87", u"中文", true},
      {"largest bmp", "\xEF\xBF\xBF", u"\uFFFF", true},
      {"emoji pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00", true},
      {"largest code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF", true},
      {"stray continuation", "a\x80z", u"a\uFFFDz", false},
      {"invalid lead bytes", "\xF5\xFF\xFE", u"\uFFFD\uFFFD\uFFFD", false},
      {"two-byte cut at end", "a\xC3", u"a\uFFFD", false},
      {"three-byte cut short", "\xE4\xB8" "a", u"\uFFFDa", false},
      {"four-byte cut short", "\xF0\x9F\x98" "a", u"\uFFFDa", false},
      {"overlong two-byte", "\xC0\xAF", u"\uFFFD\uFFFD", false},
      {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", false},
      {"overlong four-byte", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
      {"byte-wise cut of CJK then text", "\xE4\xB8\xAD\xE6" "b", u"中\uFFFDb", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string decoded = Utf8ToUtf16(c.bytes);
    EXPECT_EQ(decoded, c.units) << Hex(decoded);
    EXPECT_EQ(Utf16Length(c.bytes), c.units.size());
    // Well-formed input must pass the strict decoder and return to the same bytes. Mended input
    // can't make that round trip, as the bad bytes are gone.
    if (c.wellFormed) {
      EXPECT_EQ(Utf8ToUtf16Strict(c.bytes), c.units);
      EXPECT_EQ(Utf16ToUtf8(decoded), c.bytes);
    } else {
      EXPECT_THROW(Utf8ToUtf16Strict(c.bytes), DecodingException);
    }
  }
}

TEST(TextTest, StrictDecodeNamesTheOffendingOffset) {
  try {
    Utf8ToUtf16Strict("ab\xE4\xB8");
    FAIL() << "no exception";
  } catch (const DecodingException& e) {
    // The offset counts bytes to the start of the broken sequence: "a" and "b" are 0 and 1, so the
    // cut-off character starts at 2.
    EXPECT_NE(e.Message().find("offset 2"), std::string::npos) << e.Message();
  }
}

TEST(TextTest, EncodesLoneSurrogatesAsReplacement) {
  struct Case {
    const char* name;
    std::u16string units;
    std::string bytes;
  };
  // EF BF BD is U+FFFD in UTF-8. A high surrogate pairs with the unit right after it, so in the
  // case of two highs and a low the first is replaced and the second still forms the emoji.
  const Case cases[] = {
      {"pair", u"a\xD83D\xDE00", "a\xF0\x9F\x98\x80"},
      {"high at end", u"a\xD83D", "a\xEF\xBF\xBD"},
      {"low alone", u"\xDE00z", "\xEF\xBF\xBDz"},
      {"reversed pair", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"high before a pair", u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
      {"cjk", u"中", "\xE4\xB8\xAD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf16ToUtf8(c.units), c.bytes) << c.name;
  }
}

// "a😀b中": units a | high low | b | 中, five in all.
const std::string kMixed = "a\xF0\x9F\x98\x80" "b\xE4\xB8\xAD";

TEST(TextTest, CutAtEveryUnitCountNeverSplitsThePair) {
  // The index is the number of units allowed. At 2 the limit falls between the halves of the
  // emoji, so the cut steps back to "a"; 6 is past the end and gives the whole text.
  const std::string expected[] = {"", "a", "a", "a\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80" "b", kMixed, kMixed};
  for (std::size_t n = 0; n < std::size(expected); ++n) {
    const std::string cut = Utf16Cut(kMixed, n);
    EXPECT_EQ(cut, expected[n]) << "cut at " << n;
    EXPECT_LE(Utf16Length(cut), n);
  }
  EXPECT_EQ(Utf16Cut("a\x80zz", 2), "a\xEF\xBF\xBD") << "invalid bytes come back mended";
}

TEST(TextTest, SubstringClampsAndDropsSplitPairs) {
  struct Case {
    std::size_t start, count;
    std::string expected;
  };
  // A half pair at either edge is dropped: {1, 1} holds just the high half and gives nothing, {2,
  // 2} starts on the low half and keeps "b". The SIZE_MAX cases guard the end computation, as
  // start + count would wrap around.
  const Case cases[] = {
      {0, 5, kMixed},
      {1, 2, "\xF0\x9F\x98\x80"},
      {1, 1, ""},
      {2, 2, "b"},
      {3, 10, "b\xE4\xB8\xAD"},
      {4, 1, "\xE4\xB8\xAD"},
      {5, 1, ""},
      {9, 3, ""},
      {0, SIZE_MAX, kMixed},
      {SIZE_MAX, SIZE_MAX, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf16Substring(kMixed, c.start, c.count), c.expected) << c.start << ", " << c.count;
  }
}

// Mapping is one code point to one, but the byte length may change: capital sharp s takes three
// bytes and its lower case two, so byte offsets into the input don't hold for the result.
TEST(TextTest, UnicodeLowerMapsEachCodePointSimply) {
  const struct {
    const char* text;
    const char* lower;
  } cases[] = {
      {"HeLLo World 123", "hello world 123"},
      {"ÀÉÎÕÜ ÇÑ", "àéîõü çñ"},                     // Latin-1
      {"ΣΟΦΊΑ", "σοφία"},                            // Greek: the final sigma is context, not simple
      {"ПРИВЕТ", "привет"},                          // Cyrillic
      {"İI", "ii"},                                  // dotted capital I: plain i, one to one
      {"发送协议 ABC", "发送协议 abc"},              // no case: unchanged
      {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},  // U+10400 Deseret, outside the BMP
      {"ẞ", "ß"},                                    // capital sharp s, one code point
      {"A\xFF" "B", "a\xEF\xBF\xBD" "b"},        // a bad byte becomes U+FFFD
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UnicodeLower(c.text), c.lower) << c.text;
}

}  // namespace
}  // namespace kova::platform
