/*
 * Pins down when two Keys are equal, using a table of pairs that are compared and, where equal,
 * also hashed. Equal keys must have equal hashes to work in a hash container, while unequal ones
 * may collide, so their hashes are not compared.
 */
#include <gtest/gtest.h>

#include "foundation/key.h"

namespace kova {
namespace {

using platform::Value;

TEST(KeyTest, TextsByContentNumbersByValueObjectsByIdentity) {
  struct Thing {};
  auto one = std::make_shared<Thing>(), other = std::make_shared<Thing>();
  const Value list = Value(Value::List{1, 2});
  struct Case {
    Key a, b;
    bool equal;
  };
  // 0.0 and -0.0 are equal but differ in their bits, so a hash over the raw bytes would fail here.
  const Case cases[] = {
      {Key("MemoryDispose.Loop"), Key(std::string("MemoryDispose.Loop")), true},
      {Key("a"), Key("b"), false},
      {Key(5), Key(5.0), true},
      {Key(std::int16_t{5}), Key(std::uint64_t{5}), true},
      {Key(0.0), Key(-0.0), true},
      {Key(5), Key("5"), false},
      {Key(Value(platform::BoxShared(one))), Key(Value(platform::BoxShared(one))), true},
      {Key(Value(platform::BoxShared(one))), Key(Value(platform::BoxShared(other))), false},
      {Key(list), Key(list), true},
      {Key(list), Key(Value(Value::List{1, 2})), false},
      {Key(), Key(Value()), true},
      {Key(true), Key(1), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.a.ToText() << " vs " << c.b.ToText();
    if (c.equal) {
      EXPECT_EQ(c.a.Hash(), c.b.Hash()) << c.a.ToText();
    }
  }
  EXPECT_TRUE(Key().IsAbsent());
  EXPECT_EQ(Key(12).ToText(), "12");
}

}  // namespace
}  // namespace kova
