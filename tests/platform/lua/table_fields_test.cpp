// The bulk field reader against LuaTable's own getters: the same values, the same errors, the
// entry's identity, and the stack as it was once the reader is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/lua/table_fields.h"
#include "tests/platform/lua/lua_fixture.h"

namespace kova::platform::testing {
namespace {

using Rounding = LuaTable::Rounding;

class TableFieldsFixture : public LuaFixture {
 protected:
  // The expression is evaluated into the global __list, which each call overwrites. The returned
  // LuaTable refers to the table itself, so it does not depend on that global afterwards.
  LuaTable List(const std::string& expression) {
    Run("__list = " + expression);
    return *state->FindTable("__list");
  }
};

TEST_F(TableFieldsFixture, ReadsConvertAsTheTablesOwnGetters) {
  LuaTable list = List("{{n = 2.5, b = true}, {n = -3.5}, {n = 7.9, b = false}, 'text', {}}");
  const int top = lua_gettop(L());
  {
    // The reader lives in a block of its own because the stack is compared only after it is
    // destroyed.
    LuaFieldReader reader(list, {"n", "b"});
    // The count takes in the text at index 4, although Read refuses that entry.
    ASSERT_EQ(reader.Count(), 5u);
    // Entries are numbered from 1 as in Lua, while the fields are numbered from 0 in the order of
    // the names given to the reader.
    for (std::size_t k : {1, 2, 3, 5}) {
      ASSERT_TRUE(reader.Read(k)) << k;
      const LuaTable entry = *list.GetTable(Value(static_cast<std::int64_t>(k)));
      for (Rounding rounding : {Rounding::Truncate, Rounding::HalfToEven}) {
        // For n = -3.5 the modes give -3 and -4, for 7.9 they give 7 and 8; the empty fifth entry
        // gives 0.
        EXPECT_EQ(reader.GetInt32(0, rounding), entry.GetInt32(Value("n"), rounding)) << k;
      }
      EXPECT_EQ(reader.GetBool(1), entry.GetBool(Value("b"))) << k;
      // The entry reference is the list's own table.
      reader.Entry().Set(Value("seen"), static_cast<std::int64_t>(k));
      EXPECT_EQ(entry.GetInt32(Value("seen")), static_cast<std::int32_t>(k));
    }
    EXPECT_FALSE(reader.Read(4)) << "a text is no table";
    EXPECT_FALSE(reader.Read(6)) << "past the end";
  }
  EXPECT_EQ(lua_gettop(L()), top);
}

TEST_F(TableFieldsFixture, BadFieldsRaiseTheTablesOwnErrors) {
  const LuaTable list = List("{{n = 'x', b = 1}, {n = 0/0}, {n = 2^40}}");
  struct Case {
    int k;
    bool asBool;
  };
  // The cases are a text read as a number, a number read as a bool, NaN, and 2^40, which is beyond
  // 32 bits.
  for (const Case c : {Case{1, false}, Case{1, true}, Case{2, false}, Case{3, false}}) {
    const LuaTable entry = *list.GetTable(Value(static_cast<std::int64_t>(c.k)));
    std::string expected, actual;
    try {
      c.asBool ? (void)entry.GetBool(Value("b")) : (void)entry.GetInt32(Value("n"), Rounding::HalfToEven);
    } catch (const Exception& e) {
      expected = e.Message();
    }
    try {
      LuaFieldReader reader(list, {"n", "b"});
      ASSERT_TRUE(reader.Read(c.k));
      c.asBool ? (void)reader.GetBool(1) : (void)reader.GetInt32(0, Rounding::HalfToEven);
    } catch (const InvalidCastException& e) {
      // Only InvalidCastException is caught here, so another exception type would fail the test
      // even with the same message.
      actual = e.Message();
    }
    // Without this check, two reads that both failed to throw would compare equal.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(actual, expected) << c.k;
  }
}

TEST_F(TableFieldsFixture, AnEmptyListIsRefused) {
  // A default-made LuaTable refers to no table at all, which is different from a reference to a
  // Lua table without entries.
  EXPECT_THROW(LuaFieldReader(LuaTable(), {"x"}), InvalidOperationException);
}

}  // namespace
}  // namespace kova::platform::testing
