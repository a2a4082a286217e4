/*
 * Checks the ArrayUtil helpers on small literal containers: searching and comparing lists, reading
 * truth texts, lookups with a default, adding in place, and turning records into a map. No fixture
 * is used. The one shared state is the reflection registry, where Row must be registered before
 * its key field can be looked up by name. Much of the checking is about odd input, which ends in a
 * default, std::nullopt or an exception depending on the helper.
 */
#include "foundation/array_util.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stack>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/reflection.h"

namespace kova {
namespace {

using List = std::vector<int>;

TEST(ArrayUtilTest, SearchesAndComparisons) {
  EXPECT_EQ(ArrayUtil::IndexOf(List{4, 5, 5}, 5), 1);
  EXPECT_EQ(ArrayUtil::IndexOf(List{4, 5}, 9), -1);
  EXPECT_EQ(ArrayUtil::IndexOf(std::vector<std::string>{"a", "b"}, "b"), 1);

  struct SameCase {
    List a, b;
    bool same;
  };
  // Order and length both count, and two empty lists are not the same.
  const SameCase same[] = {{{}, {}, false}, {{1, 2}, {1, 2}, true}, {{1, 2}, {2, 1}, false},
                           {{1}, {1, 1}, false}, {{1}, {}, false}};
  for (const auto& c : same) EXPECT_EQ(ArrayUtil::IsSame(c.a, c.b), c.same) << c.a.size() << "/" << c.b.size();

  // Elements of the first list that occur in the second are kept, repeats included, so 2 comes out
  // twice.
  EXPECT_EQ(ArrayUtil::FindSameElement(List{1, 2, 2, 3}, List{2, 3}), (List{2, 2, 3}));
  EXPECT_EQ(ArrayUtil::FindSameElement(List{1}, List{2}), std::nullopt);
  EXPECT_TRUE(ArrayUtil::IsNullOrEmpty(List{}));
  EXPECT_FALSE(ArrayUtil::IsNullOrEmpty(List{0}));
  EXPECT_TRUE(ArrayUtil::IsNullOrEmpty(std::stack<int>{}));
}

TEST(ArrayUtilTest, TruthTextsAndDefaults) {
  struct Case {
    const char* input;
    bool value;
  };
  const Case truths[] = {{"True", true}, {"true", true}, {"1", true}, {"TRUE", false}, {"yes", false}, {"", false}};
  for (const auto& c : truths) EXPECT_EQ(ArrayUtil::MyParse(false, c.input), c.value) << c.input;
  // The first argument is no fallback: unrecognised text gives false even when true is passed.
  EXPECT_FALSE(ArrayUtil::MyParse(true, "yes"));

  EXPECT_EQ(ArrayUtil::DefaultIndex(List{5, 6}, 1, 9), 6);
  // An index equal to the size gives the default, while a negative one raises.
  EXPECT_EQ(ArrayUtil::DefaultIndex(List{5, 6}, 2, 9), 9);
  EXPECT_EQ(ArrayUtil::DefaultIndex(List{}, 0, 9), 9);
  EXPECT_THROW(ArrayUtil::DefaultIndex(List{5}, -1, 9), platform::IndexOutOfRangeException);

  const std::map<std::string, int> counts{{"a", 3}};
  EXPECT_EQ(ArrayUtil::GetValue(counts, "a"), 3);
  EXPECT_EQ(ArrayUtil::GetValue(counts, "b"), 0);
}

TEST(ArrayUtilTest, MapsAddUpAndListsStayDistinct) {
  std::unordered_map<int, int> totals{{1, 10}};
  ArrayUtil::Add2Dict(totals, 1, 5);
  ArrayUtil::Add2Dict(totals, 2, 7);
  // Keys in both maps are summed, 7 + 1 = 8 for key 2, and new keys are copied in.
  ArrayUtil::AddRange(totals, std::unordered_map<int, int>{{2, 1}, {3, 3}});
  EXPECT_EQ(totals, (std::unordered_map<int, int>{{1, 15}, {2, 8}, {3, 3}}));

  std::map<std::string, std::vector<int>> groups;
  ArrayUtil::Add2Dict(groups, std::string("a"), 1);
  // A value already in the key's list is dropped, so the group ends as 1, 2.
  ArrayUtil::Add2Dict(groups, std::string("a"), 1);
  ArrayUtil::Add2Dict(groups, std::string("a"), 2);
  EXPECT_EQ(groups["a"], (List{1, 2}));

  List list{1};
  EXPECT_FALSE(ArrayUtil::AddElementDistinct(list, 1));
  EXPECT_TRUE(ArrayUtil::AddElementDistinct(list, 2));
  EXPECT_EQ(list, (List{1, 2}));
}

struct Row {
  std::int32_t key = 0;
  std::string text;
};

TEST(ArrayUtilTest, ToDicWithIntKeyReadsTheKeyFieldAndKeepsTheLaterElement) {
  platform::Types::Register<Row>("Kova.Test.Row", "FoundationTests").Field("key", &Row::key).Field("text", &Row::text);
  auto a = std::make_shared<Row>(Row{1, "a"});
  auto b = std::make_shared<Row>(Row{2, "b"});
  auto c = std::make_shared<Row>(Row{1, "c"});
  const auto dic = ArrayUtil::ToDicWithIntKey(std::vector{a, b, c}, "key");
  ASSERT_EQ(dic.size(), 2u);
  // a and c share key 1; comparing the pointers shows that the later one, c, is held.
  EXPECT_EQ(dic.at(1), c);
  EXPECT_EQ(dic.at(2), b);
  EXPECT_TRUE(ArrayUtil::ToDicWithIntKey(std::vector<std::shared_ptr<Row>>{}, "key").empty());
  // A record without the field counts as key 0; a field of another type raises.
  EXPECT_EQ(ArrayUtil::ToDicWithIntKey(std::vector{a}, "missing").count(0), 1u);
  EXPECT_THROW(ArrayUtil::ToDicWithIntKey(std::vector{a}, "text"), platform::InvalidCastException);
}

}  // namespace
}  // namespace kova
