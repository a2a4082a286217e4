/*
 * Checks stateless helpers that turn separated text into strings, numbers, vectors and colours and
 * back, roll dice against a rate, and copy arrays and object graphs. Most tests are tables of
 * input and expected result, since the edge cases are the contract: empty parts, bad numbers, too
 * few parts, absent lists. Bad text throws, while an empty array given to the list converters only
 * logs a warning and yields no list, so those tests need the logger fixture.
 */
#include "foundation/kv_engine_tools/basic_tools.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "../fixtures.h"
#include "platform/reflection.h"

namespace kova::KvEngine::Tools {
namespace {

using Strings = BasicTools::Strings;
using Ints = BasicTools::Ints;

TEST(TextSplitting, EmptyPartsAreKept) {
  struct Case {
    const char* text;
    Strings parts;
  };
  // A text with n separators gives n + 1 parts, so "" gives one empty part and "," gives two.
  // Spaces stay in the parts.
  const Case cases[] = {
      {"a,,b", {"a", "", "b"}}, {"", {""}}, {"abc", {"abc"}}, {",", {"", ""}}, {" a , b", {" a ", " b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(BasicTools::split(c.text, ','), c.parts) << c.text;
  EXPECT_EQ(BasicTools::ChangeStringToStringArray("1|2", '|'), (Strings{"1", "2"}));
}

TEST(NumberParsing, EveryPartMustBeANumber) {
  // Spaces around a number and exponents are accepted: " 3e2 " parses as 300.
  EXPECT_EQ(BasicTools::ChangeStringToFloatArray("1.5,-2, 3e2 ", ','), (BasicTools::Floats{1.5f, -2.0f, 300.0f}));
  EXPECT_EQ(BasicTools::ChangeStringArrayToFloatArray({}), BasicTools::Floats{});
  EXPECT_EQ(BasicTools::ChangeStringToListInt("1,-2,3", ','), (Ints{1, -2, 3}));
  EXPECT_EQ(BasicTools::ChangeStringToIntArray("7", ','), (Ints{7}));
  EXPECT_EQ(BasicTools::ChangeStringToListFloat("0.25", ','), (BasicTools::Floats{0.25f}));
  // An empty text is one empty part, which is no number. 2147483648 is one more than a 32-bit
  // integer can hold, and "1,2," fails on the empty part after its last comma.
  const char* bad[] = {"", "1,,2", "1,x", "1.5", "2147483648", "1,2,"};
  for (const char* text : bad) {
    EXPECT_THROW(BasicTools::ChangeStringToListInt(text, ','), platform::FormatException) << text;
    EXPECT_THROW(BasicTools::ChangeStringToIntArray(text, ','), platform::FormatException) << text;
  }
  EXPECT_THROW(BasicTools::ChangeStringToFloatArray("1,a", ','), platform::FormatException);
  EXPECT_THROW(BasicTools::ChangeStringToListFloat("", ','), platform::FormatException);
}

TEST(NumberParsing, VectorsAndColoursNeedEnoughNumbersAndExtraOnesMustParse) {
  // Empty text is a special case that gives the zero vector; a text with one or two numbers throws
  // instead.
  EXPECT_EQ(BasicTools::ChangeStringToVector3(""), (platform::Vector3{0, 0, 0}));
  EXPECT_EQ(BasicTools::ChangeStringToVector3("1,2,3"), (platform::Vector3{1, 2, 3}));
  EXPECT_EQ(BasicTools::ChangeStringToVector3("1,2,3,4"), (platform::Vector3{1, 2, 3}));
  EXPECT_THROW(BasicTools::ChangeStringToVector3("1,2"), platform::IndexOutOfRangeException);
  // The fourth part is not used in the result but is still parsed, so a bad one fails the whole
  // call.
  EXPECT_THROW(BasicTools::ChangeStringToVector3("1,2,3,x"), platform::FormatException);
  EXPECT_EQ(BasicTools::ChangeStringToColor("0.5|1|0|0.25", '|'), (platform::Color{0.5f, 1, 0, 0.25f}));
  EXPECT_THROW(BasicTools::ChangeStringToColor("1|1|1", '|'), platform::IndexOutOfRangeException);
}

using EmptyArrays = testing::FreshLogger;

TEST_F(EmptyArrays, AnEmptyArrayWarnsAndGivesNoList) {
  struct Case {
    const char* name;
    // The converters return different list types, so each call is wrapped to answer only whether
    // the list is absent.
    std::function<bool()> absent;
    const char* warning;
  };
  const Case cases[] = {
      {"strings", [] { return !BasicTools::ChangeStringArrayToStringList({}); },
       "此字符串非法 at Tools.changeStringArrayToStringList"},
      {"int list", [] { return !BasicTools::changeStringToListInt({}); }, "此字符串非法 at Tools.changeStringToInt"},
      {"float list", [] { return !BasicTools::changeStringToListFloat({}); }, "此字符串非法 at Tools.changeStringToInt"},
      {"int array", [] { return !BasicTools::changeStringToIntArray({}); }, "此字符串非法 at Tools.changeStringToInt"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that the count of one line below belongs to this call alone.
    captured_.Clear();
    EXPECT_TRUE(c.absent()) << c.name;
    const auto lines = captured_.Lines();
    ASSERT_EQ(lines.size(), 1u) << c.name;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(lines[0].rfind("[Warning]", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.warning), std::string::npos) << lines[0];
  }
  EXPECT_EQ(BasicTools::ChangeStringToStringList("a,b", ','), (Strings{"a", "b"}));
}

TEST(NumberJoining, ListsJoinWithTheSeparatorAndAnAbsentListIsEmpty) {
  EXPECT_EQ(BasicTools::ChangeListIntToString(Ints{1, 2, 3}, "|"), "1|2|3");
  EXPECT_EQ(BasicTools::ChangeListIntToString(std::nullopt, "|"), "");
  // An absent and an empty list both give "", so the text cannot tell them apart afterwards.
  EXPECT_EQ(BasicTools::ChangeListIntToString(Ints{}, "|"), "");
  // Floats are written in short form: 0.1f gives "0.1" without the digits of its binary value, and
  // -2.0f gives "-2" without a fraction.
  EXPECT_EQ(BasicTools::ChangeListFloatToString(BasicTools::Floats{0.1f, 1.5f, -2.0f}, ", "), "0.1, 1.5, -2");
  EXPECT_EQ(BasicTools::ChangeListFloatToString(std::nullopt, ","), "");
}

TEST(DiceRolls, TheRateHoldsWhenItsWholePercentReachesTheRoll) {
  struct Case {
    double rate;
    std::int32_t percent, draw;
    bool holds;
  };
  // The rate becomes a whole number out of percent and holds when the draw is not above it. 0.5 of
  // 100 is 50, so draw 50 holds and 51 does not; 0.985 becomes 98 and fails draw 99. Rates above 1
  // hold for draw 99, and a negative or NaN rate fails even draw 0.
  const Case cases[] = {
      {0, 100, 0, true},     {0, 100, 1, false},    {0.5, 100, 50, true}, {0.5, 100, 51, false},
      {0.999, 100, 99, true}, {0.985, 100, 99, false}, {1, 100, 99, true},  {2, 100, 99, true},   {-1, 100, 0, false},
      {1e300, 100, 99, true}, {std::nan(""), 100, 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(BasicTools::RateHolds(c.rate, c.percent, c.draw), c.holds) << c.rate << " " << c.draw;
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(BasicTools::randomRate(1, 100));
  EXPECT_TRUE(BasicTools::randomRate(0, 0));
  // Rate 0 holds only for draw 0, so with percent 1 the draw must be 0 and the upper bound is
  // excluded.
  EXPECT_TRUE(BasicTools::randomRate(0, 1));
  EXPECT_THROW(BasicTools::randomRate(1, -1), platform::ArgumentOutOfRangeException);
}

TEST(DiceRolls, RollsWithinOneMomentDiffer) {
  // Rolls of rate 0.5 out of 1000 made back to back: one generator per thread keeps them
  // apart, where a clock-seeded generator per call would repeat one value.
  int hits = 0;
  for (int i = 0; i < 400; ++i) hits += BasicTools::randomRate(0.5, 1000) ? 1 : 0;
  // Each roll holds about half the time, so 400 equal results are practically impossible unless
  // the generator repeats itself.
  EXPECT_GT(hits, 0);
  EXPECT_LT(hits, 400);
  bool otherThreadRolled = false;
  // The temporary thread is joined within the statement, so the flag is written before it is read
  // below.
  std::thread([&] { otherThreadRolled = BasicTools::randomRate(1, 10); }).join();
  EXPECT_TRUE(otherThreadRolled);
}

TEST(ArrayCopies, ACopyIsNewAndNeverAbsent) {
  Ints source{1, 2};
  Ints copy = BasicTools::copyIntArray(source);
  // The copy is changed and the source checked, which would show any shared storage.
  copy[0] = 9;
  EXPECT_EQ(source, (Ints{1, 2}));
  EXPECT_EQ(BasicTools::copyIntArray(std::nullopt), Ints{});
}

struct CopiedNode {
  std::string name;
  std::vector<std::int32_t> numbers;
  std::shared_ptr<CopiedNode> next;
};

TEST(DeepCopies, TheWholeGraphIsCopied) {
  platform::Types::Register<CopiedNode>("Tests.Tools.CopiedNode")
      .Field("name", &CopiedNode::name)
      .Field("numbers", &CopiedNode::numbers)
      .Field("next", &CopiedNode::next);
  // Two linked nodes, the second ending in a null pointer, so the copy has to follow a link and
  // also stop at an empty one.
  auto root = std::make_shared<CopiedNode>(CopiedNode{"root", {1, 2}, std::make_shared<CopiedNode>(CopiedNode{"leaf", {3}, nullptr})});
  const std::shared_ptr<CopiedNode> copy = BasicTools::DeepCopy(root);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->next, nullptr);
  EXPECT_NE(copy, root);
  EXPECT_NE(copy->next, root->next);
  EXPECT_EQ(copy->name, "root");
  EXPECT_EQ(copy->next->name, "leaf");
  EXPECT_EQ(copy->next->numbers, (std::vector<std::int32_t>{3}));
  // Changed only after the copy was made: a leaf shared by both graphs would show the new name.
  root->next->name = "changed";
  EXPECT_EQ(copy->next->name, "leaf");
  // A plain value can be copied too, without a shared pointer around it.
  EXPECT_EQ(BasicTools::DeepCopy(std::vector<std::string>{"a", "b"}), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace kova::KvEngine::Tools
