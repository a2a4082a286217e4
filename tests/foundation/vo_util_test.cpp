/*
 * Exercises the conversion of texts to typed values and the reading and writing of record fields
 * by name. The first test runs typed conversions from a table, where a bad text raises an
 * exception. The fixture then registers a plain record for reflection, and its tests write fields
 * through SetValue and MakeVO, where a bad value is absorbed according to the field's type.
 * Captured log lines show which failures are reported and which stay silent.
 */
#include "foundation/vo_util.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixtures.h"
#include "platform/reflection.h"

namespace kova {
namespace {

using platform::Quaternion;
using platform::Value;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;
using testing::FreshLogger;

// What a conversion gave, as text, or the kind of failure it raised.
std::string Outcome(const std::function<std::string()>& run) {
  // Turning an exception into its kind's name lets one table column hold both results and
  // failures. Only platform exceptions are caught; anything else escapes and fails the test.
  try {
    return run();
  } catch (const platform::Exception& e) {
    return e.KindName();
  }
}

std::string Show(std::int32_t v) { return std::to_string(v); }
std::string Show(std::int64_t v) { return std::to_string(v); }
// The expected texts rely on fmt's shortest form: 0 prints as "0" and 1e3 as "1000".
std::string Show(float v) { return fmt::format("{}", v); }
std::string Show(double v) { return fmt::format("{}", v); }
std::string Show(bool v) { return v ? "True" : "False"; }
std::string Show(const std::string& v) { return v; }
std::string Show(const Vector2& v) { return fmt::format("{} {}", v.x, v.y); }
std::string Show(const Vector3& v) { return fmt::format("{} {} {}", v.x, v.y, v.z); }
std::string Show(const Vector4& v) { return fmt::format("{} {} {} {}", v.x, v.y, v.z, v.w); }
std::string Show(const Quaternion& v) { return fmt::format("{} {} {} {}", v.x, v.y, v.z, v.w); }
// Has to stand below the overloads for numbers and strings: argument-dependent lookup would not
// find those in this namespace, so they must be declared before the template.
template <class T>
std::string Show(const std::vector<T>& list) {
  std::string out;
  for (const auto& e : list) out += "[" + Show(e) + "]";
  return out;
}

template <class T>
std::function<std::string()> Convert(VOUtil::Text text) {
  // Nothing is converted until the returned function runs, so a failure is raised inside Outcome
  // and not while the table is being built.
  return [text] { return Show(VOUtil::GetValue<T>(text)); };
}

enum class Tint : int { Red = 1 };

TEST(VOUtilTest, TextsConvertByTheTable) {
  struct Case {
    const char* name;
    std::function<std::string()> run;
    std::string expected;  // the result's text, or the failure's kind
  };
  // Empty and absent texts are told apart by some types only: an int gives 0 for both, a Vector2
  // raises FormatException for "" and ArgumentNullException for nothing. Parts are parsed in turn,
  // so "" fails on its first part, while "1" parses and then runs out of parts. An empty text is
  // an empty int list, but a text list with one empty part. The large numbers sit just past a
  // limit: 2147483648 is one above the 32-bit maximum, and 9007199254740993 is 2^53 + 1, which a
  // double cannot hold.
  const Case cases[] = {
      {"int empty", Convert<std::int32_t>(""), "0"},
      {"int absent", Convert<std::int32_t>(std::nullopt), "0"},
      {"int", Convert<std::int32_t>("12"), "12"},
      {"int with blanks and sign", Convert<std::int32_t>(" -7 "), "-7"},
      {"int plus", Convert<std::int32_t>("+3"), "3"},
      {"int word", Convert<std::int32_t>("x"), "FormatException"},
      {"int fraction", Convert<std::int32_t>("1.5"), "FormatException"},
      {"int too large", Convert<std::int32_t>("2147483648"), "FormatException"},
      {"int64", Convert<std::int64_t>("9007199254740993"), "9007199254740993"},
      {"float", Convert<float>("-0.25"), "-0.25"},
      {"float empty", Convert<float>(""), "0"},
      {"float word", Convert<float>("nan"), "FormatException"},
      {"double exponent", Convert<double>("1e3"), "1000"},
      {"bool word", Convert<bool>("True"), "True"},
      {"bool any case with blanks", Convert<bool>(" fALSe "), "False"},
      {"bool empty", Convert<bool>(""), "False"},
      {"bool absent", Convert<bool>(std::nullopt), "False"},
      {"bool one", Convert<bool>("1"), "FormatException"},
      {"text", Convert<std::string>("abc"), "abc"},
      {"text empty", Convert<std::string>(""), ""},
      {"vector2", Convert<Vector2>("1,2"), "1 2"},
      {"vector2 short", Convert<Vector2>("1"), "IndexOutOfRangeException"},
      {"vector2 empty", Convert<Vector2>(""), "FormatException"},
      {"vector2 absent", Convert<Vector2>(std::nullopt), "ArgumentNullException"},
      {"vector2 bad part", Convert<Vector2>("1,x"), "FormatException"},
      {"vector3 ignores later parts", Convert<Vector3>("1,2,3,4"), "1 2 3"},
      {"vector3 short", Convert<Vector3>("1,2"), "IndexOutOfRangeException"},
      {"vector4", Convert<Vector4>("1,2,3,4"), "1 2 3 4"},
      {"vector4 named", Convert<Vector4>("{x:1, w:4}"), "1 0 0 4"},
      {"vector4 later wins", Convert<Vector4>("{ y : 2 , y:3}"), "0 3 0 0"},
      {"vector4 no colon", Convert<Vector4>("{x1}"), "IndexOutOfRangeException"},
      {"vector4 unknown name", Convert<Vector4>("{q:1}"), "FormatException"},
      {"vector4 braces reversed", Convert<Vector4>("}{x:1"), "FormatException"},
      {"vector4 short", Convert<Vector4>("1,2,3"), "IndexOutOfRangeException"},
      {"quaternion", Convert<Quaternion>("0,0,0.5,1"), "0 0 0.5 1"},
      {"quaternion short", Convert<Quaternion>("0,0,1"), "IndexOutOfRangeException"},
      {"int list", Convert<std::vector<std::int32_t>>("1,2,3"), "[1][2][3]"},
      {"int list empty", Convert<std::vector<std::int32_t>>(""), ""},
      {"int list one bad part", Convert<std::vector<std::int32_t>>("1,,2"), "FormatException"},
      {"int64 list", Convert<std::vector<std::int64_t>>("-1,4294967296"), "[-1][4294967296]"},
      {"text list keeps empty parts", Convert<std::vector<std::string>>("a,,b"), "[a][][b]"},
      {"text list of nothing", Convert<std::vector<std::string>>(""), "[]"},
      {"text list absent", Convert<std::vector<std::string>>(std::nullopt), "ArgumentNullException"},
      {"16-bit integers have no row", [] { return Show(std::int64_t{VOUtil::GetValue<std::int16_t>("5")}); },
       "InvalidCastException"},
      {"enumerations have no row", [] { return Show(std::int64_t(VOUtil::GetValue<Tint>("1"))); },
       "InvalidCastException"},
  };
  for (const Case& c : cases) EXPECT_EQ(Outcome(c.run), c.expected) << c.name;
  // Kept out of the table because Show has no overload for Value.
  EXPECT_EQ(VOUtil::GetValue<Value>("v"), Value("v"));
}

// A plain record as the client's value objects are.
struct ItemVo {
  // Several defaults are neither zero nor empty, so that a field that kept its value can be told
  // from one that was reset: a bad text turns `id` from 7 into 0 but leaves `big` at 5.
  std::int32_t id = 7;
  std::int64_t big = 5;
  float rate = 0;
  bool on = false;
  Vector3 pos{9, 9, 9};
  std::vector<std::int32_t> ids{4};
  std::vector<std::string> names;
  std::vector<Vector3> path{Vector3{1, 1, 1}};
  // SetValue reaches this field under the name "label" as well.
  std::string str_label;
  std::string title = "kept";
  // A type without a conversion: even the text "5" leaves it at 3.
  std::int16_t small = 3;
  // Takes a value of another kind without conversion, so the number 5 is stored as it is.
  Value anything;
  // Shared by all tests in the process, which is why SetUp sets it back to 0.
  static inline std::int32_t count = 0;
};

class VOUtilFields : public FreshLogger {
 protected:
  void SetUp() override {
    FreshLogger::SetUp();
    // Fields are found by the names given here, so a new member of ItemVo must be added to this
    // list before a test can reach it. The registered type name also appears in the expected log
    // line for a missing field.
    platform::Types::Register<ItemVo>("Kova.Test.ItemVo", "FoundationTests")
        .Field("id", &ItemVo::id)
        .Field("big", &ItemVo::big)
        .Field("rate", &ItemVo::rate)
        .Field("on", &ItemVo::on)
        .Field("pos", &ItemVo::pos)
        .Field("ids", &ItemVo::ids)
        .Field("names", &ItemVo::names)
        .Field("path", &ItemVo::path)
        .Field("str_label", &ItemVo::str_label)
        .Field("title", &ItemVo::title)
        .Field("small", &ItemVo::small)
        .Field("anything", &ItemVo::anything)
        .StaticField("count", &ItemVo::count);
    ItemVo::count = 0;
  }
  const platform::TypeInfo& Type() const { return *platform::Types::Of<ItemVo>(); }
  // Wraps a pointer, so writes land in `item_` itself and the tests can check its members
  // directly.
  Value Target() { return platform::ToValue(&item_); }
  // The field's value, as its text form.
  std::string FieldText(const char* name) {
    // This untyped read throws for an unknown field, so a misspelt name in a table cannot pass
    // unnoticed.
    const Value v = VOUtil::GetValue(Target(), name);
    if (v.Kind() != platform::ValueKind::List) return v.ToText();
    std::string out;
    // Vectors inside a list print through Show as "1 2 3", while a single vector field uses its
    // own text form, "(1.00, 2.00, 3.00)". The table below expects both styles.
    for (const Value& e : v.AsList()) out += "[" + (e.Is<Vector3>() ? Show(e.Get<Vector3>()) : e.ToText()) + "]";
    return out;
  }

  ItemVo item_;
};

TEST_F(VOUtilFields, SetValueConvertsByTheDeclaredTypeAndKeepsTheOldValueOnFailure) {
  struct Case {
    const char* field;
    Value value;
    std::string expected;  // the field's text afterwards
  };
  // What a bad value does depends on the field's type. An int falls to 0, a 64-bit int keeps its
  // value, and a vector without exactly three parts becomes zero. A list is replaced as a whole or
  // not at all: "1,x" leaves the old [4] and does not store the 1. This differs from the typed
  // conversions above, where the same int text "abc" would raise FormatException.
  const Case cases[] = {
      {"id", Value("abc"), "0"},                    // an int that does not parse stores 0
      {"id", Value(""), "0"},
      {"id", Value(12.0), "12"},                    // through the text form
      {"big", Value("abc"), "5"},                   // a 64-bit int keeps its value
      {"big", Value("-9"), "-9"},
      {"rate", Value("2.5"), "2.5"},
      {"on", Value("TRUE"), "True"},
      {"on", Value(true), "True"},
      {"pos", Value("1,2"), "(0.00, 0.00, 0.00)"},  // not exactly three parts: the zero vector
      {"pos", Value("1,2,3"), "(1.00, 2.00, 3.00)"},
      {"pos", Value(), "(0.00, 0.00, 0.00)"},
      {"ids", Value("1,2"), "[1][2]"},
      {"ids", Value(""), ""},
      {"ids", Value("1,x"), "[4]"},
      {"names", Value("a,,b"), "[a][][b]"},
      {"path", Value("1,2,3|4,5,6"), "[1 2 3][4 5 6]"},
      {"path", Value(""), ""},
      {"path", Value("1,2|4,5,6"), "[1 1 1]"},
      {"title", Value("new"), "new"},
      {"title", Value(5), "kept"},                  // no row: stored as it is, and refused
      {"small", Value("5"), "3"},
      {"anything", Value(5), "5"},
  };
  for (const Case& c : cases) {
    // Each row starts from the defaults, so "kept" results such as 5 or [4] do not depend on the
    // rows before.
    item_ = ItemVo{};
    VOUtil::SetValue(Target(), c.field, c.value);
    EXPECT_EQ(FieldText(c.field), c.expected) << c.field << " <- " << c.value.ToText();
  }
  // Conversion failures are silent; only a field that cannot be found is logged.
  EXPECT_TRUE(captured_.Lines().empty());
}

TEST_F(VOUtilFields, SetValueFallsBackToTheStrFieldAndLogsAMissingOne) {
  // There is no field "label", so the name is tried again with "str_" in front, and success by
  // that route logs nothing.
  VOUtil::SetValue(Target(), "label", Value("shown"));
  EXPECT_EQ(item_.str_label, "shown");
  EXPECT_TRUE(captured_.Lines().empty());

  VOUtil::SetValue(Target(), "nothing", Value("x"));
  EXPECT_EQ(captured_.Lines(),
            std::vector<std::string>{"[Info](09:05:03:7)-SetValue name：Kova.Test.ItemVo找不到这个字段：nothing"});
  // A null target is an error of the caller and throws, unlike a missing field.
  EXPECT_THROW(VOUtil::SetValue(Value(), "id", Value(1)), platform::ArgumentNullException);
}

TEST_F(VOUtilFields, MakeVOAppliesEveryKeyAndSkipsOnlyTheBadValue) {
  const Value::Map table{{Value("id"), Value("3")}, {Value("big"), Value("oops")}, {Value("title"), Value("t")}};
  // Returns the pointer it was given, so the call can be used as an expression.
  EXPECT_EQ(VOUtil::MakeVO(&item_, table), &item_);
  EXPECT_EQ(item_.id, 3);
  EXPECT_EQ(item_.big, 5);
  EXPECT_EQ(item_.title, "t");

  // Entries are applied one after another with no rollback: `id` is already 8 when the integer key
  // throws, and `title` after it is never reached.
  const Value::Map badKey{{Value("id"), Value("8")}, {Value(1), Value("x")}, {Value("title"), Value("never")}};
  EXPECT_THROW(VOUtil::MakeVO(&item_, badKey), platform::InvalidCastException);
  EXPECT_EQ(item_.id, 8);
  EXPECT_EQ(item_.title, "t");

  const XmlElement element{{{"id", "11"}, {"pos", "1,2,3"}, {"missing", "m"}}};
  VOUtil::MakeVO(&item_, element);
  EXPECT_EQ(item_.id, 11);
  EXPECT_EQ(item_.pos, (Vector3{1, 2, 3}));
  // The one line comes from "missing". The earlier "oops" for `big` added none.
  EXPECT_EQ(captured_.Lines().size(), 1u);
  // Reading from an element converts the attribute's text, and an absent attribute counts as an
  // absent text, hence 0 for an int.
  EXPECT_EQ(VOUtil::GetValue<std::int32_t>(element, "id"), 11);
  EXPECT_EQ(VOUtil::GetValue<std::int32_t>(element, "absent"), 0);
}

TEST_F(VOUtilFields, TypedFieldReadsCheckTheKindWithoutConverting) {
  item_.ids = {1, 2};
  EXPECT_EQ(VOUtil::GetValue<std::int32_t>(Target(), "id"), 7);
  EXPECT_EQ(VOUtil::GetValue<std::string>(Target(), "title"), "kept");
  EXPECT_EQ(VOUtil::GetValue<std::vector<std::int32_t>>(Target(), "ids"), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(VOUtil::GetValue<std::int32_t>(Target(), "missing"), 0);  // the default, no log line
  EXPECT_EQ(VOUtil::GetValue<std::string>(Target(), "anything"), "");  // nil for an object type
  EXPECT_THROW(VOUtil::GetValue<std::int32_t>(Target(), "anything"), platform::InvalidCastException);
  // No narrowing takes place, even though the stored 5 would fit into 32 bits.
  EXPECT_THROW(VOUtil::GetValue<std::int32_t>(Target(), "big"), platform::InvalidCastException);
  EXPECT_THROW(VOUtil::GetValue<std::vector<std::int64_t>>(Target(), "ids"), platform::InvalidCastException);
  EXPECT_THROW(VOUtil::GetValue<std::string>(Target(), "id"), platform::InvalidCastException);
  // Without a type there is no default to return, so a missing field throws here, whereas the
  // typed read above gives 0.
  EXPECT_THROW(VOUtil::GetValue(Target(), "missing"), platform::ArgumentException);
  EXPECT_THROW(VOUtil::GetValue<std::int32_t>(Value(), "id"), platform::ArgumentNullException);
  EXPECT_TRUE(VOUtil::HasValue(Target(), "str_label"));
  // HasValue looks for the exact name only. It says no to "label" although SetValue would accept
  // that name through the "str_" form.
  EXPECT_FALSE(VOUtil::HasValue(Target(), "label"));
  EXPECT_TRUE(captured_.Lines().empty());
}

TEST_F(VOUtilFields, StaticFieldsAreReadAndWrittenThroughTheType) {
  VOUtil::SetValue(Type(), "count", Value(5));
  EXPECT_EQ(ItemVo::count, 5);
  EXPECT_EQ(VOUtil::GetValue<std::int32_t>(Type(), "count"), 5);
  EXPECT_EQ(VOUtil::GetValue<std::int32_t>(Type(), "missing"), 0);
  // `id` does exist, but it belongs to an object and a type supplies none. The failure is
  // therefore a null argument and not the default given for a missing field.
  EXPECT_THROW(VOUtil::GetValue<std::int32_t>(Type(), "id"), platform::ArgumentNullException);
  EXPECT_THROW(VOUtil::SetValue(Type(), "id", Value(1)), platform::ArgumentNullException);

  // Through the type, a missing field is logged as an error; through an object it is only logged
  // as information.
  VOUtil::SetValue(Type(), "missing", Value(1));
  const auto lines = captured_.Lines();
  ASSERT_EQ(lines.size(), 1u);
  // Compares the start of the line only, since more text follows the line break.
  EXPECT_EQ(lines[0].rfind("[Error](09:05:03:7)-SetValue：ItemVo找不到这个字段missing\n", 0), 0u) << lines[0];
}

}  // namespace
}  // namespace kova
