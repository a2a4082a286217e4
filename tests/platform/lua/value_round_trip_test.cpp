// Every kind of value across the boundary and back: C++ to Lua to C++, and Lua to C++ to Lua.
#include <gtest/gtest.h>

#include <map>

#include "tests/platform/lua/lua_fixture.h"

namespace kova::platform::testing {
namespace {

// The negative member shows that the sign survives when an enum crosses as its number.
enum class Level : std::int16_t { Low = -1, High = 2 };

// Each function returns what it was given, as its parameter type read it.
struct Probe {};

class RoundTripFixture : public LuaFixture {
 protected:
  void SetUp() override {
    LuaFixture::SetUp();
    // Dog.New and Probe.Animal in the tests need the types registered here.
    BindAnimals(L());
    // Only statics are bound, so no Probe is ever made. A value passes one conversion on the way
    // in and one on the way out. ByteCount returns just the size, because a span does not own the
    // bytes it views, and Content wraps its map in a Value to send it back.
    lua::Class<Probe>(L(), "Probe")
        .Static("Int32", [](std::int32_t v) { return v; })
        .Static("UInt8", [](std::uint8_t v) { return v; })
        .Static("Int64", [](std::int64_t v) { return v; })
        .Static("Float", [](float v) { return v; })
        .Static("Bool", [](bool v) { return v; })
        .Static("Text", [](const std::string& v) { return v; })
        .Static("Utf16", [](const std::u16string& v) { return v; })
        .Static("Char", [](char16_t v) { return v; })
        .Static("Level", [](Level v) { return v; })
        .Static("V3", [](Vector3 v) { return v; })
        .Static("Rect", [](Rect v) { return v; })
        .Static("Ints", [](const std::vector<int>& v) { return v; })
        .Static("Texts", [](const std::map<std::string, std::string>& v) { return v; })
        .Static("Bytes", [](const std::vector<std::uint8_t>& v) { return v; })
        .Static("ByteCount", [](std::span<const std::uint8_t> v) { return v.size(); })
        .Static("Maybe", [](std::optional<int> v) { return v; })
        .Static("Any", [](const Value& v) { return v; })
        .Static("Content", [](const Value::Map& v) { return Value(v); })
        .Static("Animal", [](std::shared_ptr<Animal> v) { return v; });
    // echo adds no conversion of its own, so a difference in a result comes from the push or the
    // read on the C++ side.
    Run("function echo(...) return ... end");
  }
};

TEST_F(RoundTripFixture, ValuesFromCppComeBackAsTheyWent) {
  auto dog = std::make_shared<Dog>("rex");
  struct Case {
    const char* name;
    Value value;
    std::optional<Value> back = std::nullopt;  // when it comes back as another kind
  };
  // A Lua number is a double here, so the numbers are chosen to fit one exactly: 2^53 is the end
  // of the range in which every integer does, and 0.5f has an exact binary form. The text with a
  // zero byte is built with its length, as a plain literal would end at the zero.
  const Case cases[] = {
      {"nil", Value()},
      {"true", Value(true)},
      {"false", Value(false)},
      {"int32", Value(std::int32_t{-123456})},
      {"int64 at 2^53", Value(std::int64_t{9007199254740992})},
      {"uint8", Value(std::uint8_t{255})},
      {"float", Value(0.5f)},
      {"double", Value(-1e300)},
      {"char", Value(u'Z'), Value(90.0)},  // a UTF-16 unit crosses as its number
      {"text", Value("caf\xC3\xA9")},
      {"bytes in a text", Value(std::string("a\0b", 3))},
      {"Vector2", Value(Vector2{1, -2})},
      {"Vector3", Value(Vector3{1, 2, 3})},
      {"Vector4", Value(Vector4{1, 2, 3, 4})},
      {"Quaternion", Value(Quaternion{0, 0, 0.5f, 0.5f})},
      {"Color", Value(Color{0.25f, 0.5f, 0.75f, 1})},
      {"Rect", Value(Rect{1, 2, 30, 40})},
      {"list", Value(Value::List{Value(1), Value("two"), Value(Value::List{Value(3)})})},
      {"object", Value(BoxShared(std::static_pointer_cast<Animal>(dog)))},
  };
  auto echo = state->GetFunction("echo");
  for (const Case& c : cases) {
    const std::vector<Value> back = echo->CallValues({c.value});
    ASSERT_EQ(back.size(), 1u) << c.name;
    if (c.value.Kind() == ValueKind::List) {
      // A list becomes a new Lua table and comes back as a table reference, so comparing the
      // Values directly would not match.
      EXPECT_EQ(back[0].AsObject<LuaTable>()->ToList(), c.value.AsList()) << c.name;  // a fresh table: by content
    } else {
      EXPECT_EQ(back[0], c.back.value_or(c.value)) << c.name;
    }
  }
  // A map arrives as a table with those keys.
  const auto map = echo->CallValues({Value(Value::Map{{Value("k"), Value(1)}, {Value(2), Value("v")}})});
  // Text and number keys live side by side in one table, and each is found by a getter of its own
  // key type.
  EXPECT_EQ(map[0].AsObject<LuaTable>()->GetInt32("k"), 1);
  EXPECT_EQ(map[0].AsObject<LuaTable>()->GetString(2), "v");
}

TEST_F(RoundTripFixture, TypedValuesFromCppComeBackAsTheyWent) {
  auto echo = *state->GetFunction("echo");
  EXPECT_EQ(echo.Invoke<std::int64_t>(std::int64_t{-9007199254740992}), -9007199254740992);
  // 0xFF is not valid UTF-8 and the second byte is zero, so this holds only if texts cross as raw
  // bytes with their length.
  EXPECT_EQ(echo.Invoke<std::string>(std::string("\xFF\x00", 2)), std::string("\xFF\x00", 2));
  // The first character takes one UTF-16 unit and the second a surrogate pair; all three units
  // have to come back.
  EXPECT_EQ(echo.Invoke<std::u16string>(std::u16string(u"\u00e9\U0001F600")), u"\u00e9\U0001F600");
  EXPECT_EQ(echo.Invoke<Level>(Level::Low), Level::Low);
  EXPECT_EQ(echo.Invoke<Rect>(Rect{1, 2, 3, 4}), (Rect{1, 2, 3, 4}));
  EXPECT_EQ((echo.Invoke<std::vector<std::string>>(std::vector<std::string>{"a", "b"})),
            (std::vector<std::string>{"a", "b"}));
  const std::map<std::string, int> scores{{"x", 1}, {"y", 2}};
  EXPECT_EQ((echo.Invoke<std::map<std::string, int>>(scores)), scores);
  EXPECT_EQ(echo.Invoke<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{0, 1, 255}),
            (std::vector<std::uint8_t>{0, 1, 255}));
  // An empty optional crosses as nil and reads back as empty, not as 0.
  EXPECT_EQ(echo.Invoke<std::optional<int>>(std::optional<int>()), std::nullopt);
  auto dog = std::make_shared<Dog>("rex");
  // Shared pointers compare by address, so this asks for the same object and not an equal copy.
  EXPECT_EQ(echo.Invoke<std::shared_ptr<Dog>>(dog), dog);
  // A raw pointer works as well and can be read back as the base type; dog keeps the object alive
  // during the call.
  EXPECT_EQ(echo.Invoke<Animal*>(dog.get()), dog.get());
}

TEST_F(RoundTripFixture, ValuesFromLuaReadAsTheirParameterTypes) {
  struct Case {
    const char* expression;
    const char* text;  // tostring of what came back
  };
  // Parameters are lenient where table reads are strict. Fractions are cut toward zero, so -2.9
  // gives -2; numbers out of range clamp to the type's limits, so 300 becomes 255 and -5 becomes 0
  // for a byte; NaN gives 0. A nil reads as false, an empty text or a zero vector, and only the
  // optional keeps it as nil.
  const Case cases[] = {
      {"Probe.Int32(2.9)", "2"},
      {"Probe.Int32(-2.9)", "-2"},
      {"Probe.Int32(1e20)", "2147483647"},
      {"Probe.Int32(0/0)", "0"},
      {"Probe.Int32('12')", "12"},  // a numeric string, as Lua's own functions take it
      {"Probe.UInt8(300)", "255"},
      {"Probe.UInt8(-5)", "0"},
      {"Probe.Int64(2^53) == 2^53", "true"},
      {"Probe.Float(0.1) == 0.1", "false"},  // through a 32-bit float
      {"Probe.Bool(nil)", "false"},
      {"Probe.Bool(true)", "true"},
      {"Probe.Text(nil)", ""},
      {"#Probe.Text('a\\0b')", "3"},
      {"Probe.Utf16('ok\\255!')", "ok\xEF\xBF\xBD!"},  // bad UTF-8 becomes U+FFFD
      {"Probe.Char(65)", "65"},
      {"Probe.Level(2)", "2"},
      {"Probe.V3(Vector3.New(1, 2, 3)).z", "3"},
      {"Probe.V3(nil).x", "0"},
      {"Probe.Rect(Rect.New(1, 2, 3, 4)).height", "4"},
      {"table.concat(Probe.Ints({3, 2, 1}), ',')", "3,2,1"},
      {"Probe.Texts({ a = 'x', b = 'y' }).b", "y"},
      {"#Probe.Bytes('ab\\0c')", "4"},
      {"Probe.ByteCount('hello')", "5"},
      {"Probe.Maybe(nil)", "nil"},
      {"Probe.Maybe(5)", "5"},
      {"Probe.Any('x')", "x"},
      {"Probe.Any(3)", "3"},
      {"Probe.Content({ k = { 1, 2 } }).k[2]", "2"},
      {"Probe.Animal(Dog.New('rex')).Name", "rex"},
  };
  for (const Case& c : cases) {
    // Running each result through tostring lets one table of texts cover all types, including the
    // comparisons and lengths, which yield booleans and numbers.
    EXPECT_EQ(Eval<std::string>("tostring(" + std::string(c.expression) + ")"), c.text) << c.expression;
  }
  // Tables, functions and objects keep their identity through an "any value".
  Run("t = {}; f = function() end; d = Dog.New('d')");
  EXPECT_TRUE(Eval<bool>("rawequal(Probe.Any(t), t) and rawequal(Probe.Any(f), f) and rawequal(Probe.Any(d), d)"));
  // The parameter is declared as the base type, yet the script gets back the very value it passed
  // and not a new wrapper around the same object.
  EXPECT_TRUE(Eval<bool>("rawequal(Probe.Animal(d), d)"));
}

}  // namespace
}  // namespace kova::platform::testing
