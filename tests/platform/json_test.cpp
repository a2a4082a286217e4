/*
 * Checks the way from JSON text to a Json tree, on to a Value, and back. ParseJson builds a tree
 * that keeps members in document order, JsonText and DumpJson turn it into text, and JsonToValue
 * and ValueToJson convert between it and Value. Tables of cases pin the exact text, the kind or
 * the start of an error message. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "platform/json.h"

namespace kova::platform {
namespace {

TEST(JsonTest, TextFormOfEachKind) {
  struct Case {
    const char* json;
    const char* text;
  };
  // The text form is not a JSON dump: strings lose their quotes, booleans are capitalised, null
  // becomes empty and 2.0 loses its fraction. 18446744073709551615 is the largest unsigned 64-bit
  // number; a double cannot hold it exactly, so it must stay an integer throughout.
  const Case cases[] = {
      {R"("plain")", "plain"},
      {R"("")", ""},
      {R"("line\nbreak")", "line\nbreak"},
      {"0", "0"},
      {"302", "302"},
      {"-7", "-7"},
      {"18446744073709551615", "18446744073709551615"},
      {"2.0", "2"},
      {"0.5", "0.5"},
      {"-1.25e2", "-125"},
      {"0.1", "0.1"},
      {"true", "True"},
      {"false", "False"},
      {"null", ""},
      {R"([1, "a"])", R"([1,"a"])"},
      {R"({"b": 1, "a": [true]})", R"({"b":1,"a":[true]})"},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonText(ParseJson(c.json)), c.text) << c.json;
}

TEST(JsonTest, ObjectsKeepDocumentOrder) {
  const Json reply = ParseJson(R"({"code": "302", "msg": "ok", "UpdateList": [], "a": 1})");
  std::string keys;
  for (const auto& [key, value] : reply.items()) keys += key + ",";
  EXPECT_EQ(keys, "code,msg,UpdateList,a,");
  EXPECT_EQ(DumpJson(reply), R"({"code":"302","msg":"ok","UpdateList":[],"a":1})");
  EXPECT_EQ(DumpJson(ParseJson(R"({"a":[1]})"), 2), "{\n  \"a\": [\n    1\n  ]\n}");
}

TEST(JsonTest, ARepeatedKeyKeepsItsFirstPlaceAndTakesTheLastValue) {
  // Small objects are searched, large ones indexed: both follow the same rule.
  for (const int members : {3, 40}) {
    std::string text = R"({"dup": 1)";
    for (int i = 0; i < members; ++i) text += fmt::format(R"(, "k{}": {})", i, i);
    text += R"(, "dup": {"inner": [2]}, "k0": "last"})";
    const Json object = ParseJson(text);
    // The k keys plus dup, with the repeats adding nothing: for 3 members the keys are dup, k0, k1
    // and k2.
    ASSERT_EQ(object.size(), static_cast<std::size_t>(members + 1)) << members;
    EXPECT_EQ(object.begin().key(), "dup");
    EXPECT_EQ(DumpJson(object.front()), R"({"inner":[2]})");
    EXPECT_EQ(object["k0"], "last");
    EXPECT_EQ((++object.begin()).key(), "k0");
    // The last place still belongs to the highest k key, with value 2 or 39, so the repeated keys
    // at the end of the text did not move there.
    EXPECT_EQ(object.back(), members - 1);
  }
}

TEST(JsonTest, AMillionKeysReadInOrder) {
  // The order-keeping object is read without a search per key: this finishes at once where a
  // search per key would take minutes.
  constexpr int kKeys = 1000000;
  std::string text = "{";
  // Keys count down from key1000000 while values count up from 0, so a tree that sorted its keys
  // would be noticed.
  for (int i = 0; i < kKeys; ++i) text += fmt::format("{}\"key{}\":{}", i == 0 ? "" : ",", kKeys - i, i);
  text += "}";
  const Json object = ParseJson(text);
  ASSERT_EQ(object.size(), static_cast<std::size_t>(kKeys));
  int expected = 0;
  for (const auto& [key, value] : object.items()) {
    if (value != expected || key != fmt::format("key{}", kKeys - expected)) {
      ADD_FAILURE() << "member " << expected << " is " << key;
      // Stops at the first mismatch, since one misplaced member would otherwise report nearly all
      // that follow.
      break;
    }
    ++expected;
  }
}

TEST(JsonTest, ParseErrorsNameTheSourceAndThePosition) {
  struct Case {
    std::string text;
    const char* source;
    const char* expected;  // the start of the message
  };
  // Columns count from 1. In {"a": x} the x is the seventh character; a text that ends too early
  // is reported one past its last character, and a number that is too large at its last digit.
  // Without a source name the message starts with "JSON" directly.
  const Case cases[] = {
      {R"({"a": x})", "syscfg.json", "syscfg.json: JSON is invalid at line 1, column 7: "},
      {"{\n  \"a\": 1,\n  \"b\": }", "", "JSON is invalid at line 3, column 8: "},
      {"", "reply", "reply: JSON is invalid at line 1, column 1: "},
      {R"({"a": 1)", "", "JSON is invalid at line 1, column 8: "},
      {"[\"ok\", \"\xff\"]", "", "JSON is invalid at line 1, column 9: "},  // a byte that is no UTF-8
      {std::string(kMaxJsonDepth + 1, '['), "deep.json", "deep.json: JSON is invalid at line 1, column 513: nested deeper"},
      // Numbers past a double's range are parse errors too, not another kind of failure.
      {R"({"v": 1e999999})", "bundle.json", "bundle.json: JSON is invalid at line 1, column 14: number overflow"},
      {"[-1e400]", "", "JSON is invalid at line 1, column 7: number overflow"},
  };
  for (const Case& c : cases) {
    try {
      ParseJson(c.text, c.source);
      ADD_FAILURE() << "parsed: " << c.text;
    } catch (const FormatException& e) {
      // rfind with position 0 can match only at the start, so this asks whether the message begins
      // with the expected text.
      EXPECT_EQ(e.Message().rfind(c.expected, 0), 0u) << e.Message();
      // The JSON library's own message prefix must not show through.
      EXPECT_EQ(e.Message().find("[json.exception"), std::string::npos) << e.Message();
    }
  }
  // Brackets inside strings do not count towards the depth.
  EXPECT_NO_THROW(ParseJson("\"" + std::string(kMaxJsonDepth + 1, '[') + "\""));
}

TEST(JsonTest, ValuesComeBackFromJsonWithFittingKinds) {
  const Value v = JsonToValue(ParseJson(R"({"n": 5, "big": 5000000000, "neg": -3, "huge": 18446744073709551615,
                                           "f": 1.5, "s": "t", "b": true, "z": null, "l": [1, [2]]})"));
  const Value::Map& map = v.AsMap();
  ASSERT_EQ(map.size(), 9u);
  struct Case {
    const char* key;
    ValueKind kind;
  };
  // Integers take the first kind that fits: 5000000000 is above 2147483647 and becomes Int64, and
  // the largest unsigned value needs UInt64. The rows follow the order of the text above, because
  // the loop compares by position.
  const Case cases[] = {
      {"n", ValueKind::Int32},      {"big", ValueKind::Int64}, {"neg", ValueKind::Int32},
      {"huge", ValueKind::UInt64},  {"f", ValueKind::Double},  {"s", ValueKind::String},
      {"b", ValueKind::Bool},       {"z", ValueKind::Nil},     {"l", ValueKind::List},
  };
  for (std::size_t i = 0; i < map.size(); ++i) {
    EXPECT_EQ(map[i].first.AsString(), cases[i].key);
    EXPECT_EQ(map[i].second.Kind(), cases[i].kind) << cases[i].key;
  }
  EXPECT_EQ(map[8].second, Value(Value::List{1, Value(Value::List{2})}));
}

TEST(JsonTest, ValuesGoToJsonAndBack) {
  const Value original(Value::Map{
      {Value("i"), Value(std::int16_t{-4})},
      {Value("u"), Value(std::uint64_t{18446744073709551615ull})},
      {Value("f"), Value(0.1f)},
      {Value("list"), Value(Value::List{Value("a"), Value(), Value(true)})},
      {Value(7), Value("key by text form")},
  });
  const Json json = ValueToJson(original);
  EXPECT_EQ(DumpJson(json), R"({"i":-4,"u":18446744073709551615,"f":0.1,"list":["a",null,true],"7":"key by text form"})");
  EXPECT_EQ(DumpJson(ValueToJson(Value(Vector3{1, 2.5f, 0}))), R"({"x":1.0,"y":2.5,"z":0.0})");
  EXPECT_EQ(DumpJson(ValueToJson(Value(Color{1, 0, 0, 0.5f}))), R"({"r":1.0,"g":0.0,"b":0.0,"a":0.5})");
  EXPECT_EQ(DumpJson(ValueToJson(Value(u'Z'))), R"("Z")");
  const Value back = JsonToValue(json);
  // Members are compared singly because the way back does not restore every type: the 16-bit -4
  // returns as a plain int, and the key 7 as the string "7".
  EXPECT_EQ(back.AsMap()[0].second, Value(-4));
  EXPECT_EQ(back.AsMap()[3].second, original.AsMap()[3].second);
}

TEST(JsonTest, ValuesWithoutJsonFormAreRefused) {
  int object = 0;
  EXPECT_THROW(ValueToJson(Value(BoxUnowned(&object))), InvalidCastException);
  Value cyclic(Value::List{});
  cyclic.AsList().push_back(cyclic);  // lists are shared: it now holds itself
  // Without a check for this, the conversion would descend into the same list for ever.
  EXPECT_THROW(ValueToJson(cyclic), InvalidOperationException);
  cyclic.AsList().clear();  // break the cycle so the list can be freed
}

TEST(JsonTest, DumpingInvalidUtf8NeverThrows) {
  // E4 B8 are the first two bytes of a three-byte character whose last byte is missing. The dump
  // puts one replacement character, EF BF BD, in place of both.
  Json value = std::string("cut \xE4\xB8");
  EXPECT_EQ(DumpJson(value), "\"cut \xEF\xBF\xBD\"");
}

}  // namespace
}  // namespace kova::platform
