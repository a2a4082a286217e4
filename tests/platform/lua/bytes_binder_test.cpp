// Byte arrays across the boundary: the bound Bytes object shared with C++, strings where bytes
// are only read.
#include <gtest/gtest.h>

#include <numeric>

#include "platform/core/bytes.h"
#include "tests/platform/lua/lua_fixture.h"

namespace kova::platform::testing {
namespace {

// Passes byte arrays between C++ and Lua through four small bound functions and checks who shares
// and who copies. The parameter type of each function decides what a script may hand over: a
// shared pointer or a writable span needs a Bytes object, a read-only span also takes a string.
// The kept pointer is static and shared by all tests, so it is cleared before each one and again
// before the Lua state goes down.
struct Buffers {
  static inline std::shared_ptr<Bytes> kept;
};

class BytesFixture : public LuaFixture {
 protected:
  void SetUp() override {
    LuaFixture::SetUp();
    Buffers::kept = nullptr;
    lua::Class<Buffers>(L(), "Buffers")
        .Static("Keep", [](std::shared_ptr<Bytes> b) { Buffers::kept = std::move(b); })
        .Static("Sum", [](std::span<const std::uint8_t> bytes) { return std::accumulate(bytes.begin(), bytes.end(), 0); })
        .Static("Fill", [](std::span<std::uint8_t> into, std::uint8_t value) { std::fill(into.begin(), into.end(), value); })
        .Static("Fresh", [] { return std::vector<std::uint8_t>{'o', 'k'}; });
  }
  void TearDown() override {
    Buffers::kept = nullptr;
    LuaFixture::TearDown();
  }
};

TEST_F(BytesFixture, ScriptsMakeReadAndWriteBytesZeroBased) {
  Run("b = Bytes.New(3); b:Set(0, 65); b:Set(2, 67)");
  EXPECT_EQ(Eval<int>("b.Length"), 3);
  EXPECT_EQ(Eval<int>("b:Get(0)"), 65);
  EXPECT_EQ(Eval<int>("b:Get(1)"), 0);
  // The length is given because the middle byte is zero; without it the expected text would end
  // after the A.
  EXPECT_EQ(Eval<std::string>("b:ToString()"), std::string("A\0C", 3));
  EXPECT_EQ(Eval<std::string>("Bytes.FromString('hi\\0!'):ToString()"), std::string("hi\0!", 4));
  EXPECT_EQ(ErrorOf("b:Get(3)"), "chunk:1: Bytes.Get: Index 3 is outside a byte array of length 3");
  EXPECT_EQ(ErrorOf("b:Get(-1)"), "chunk:1: Bytes.Get: Index -1 is outside a byte array of length 3");
  EXPECT_NE(ErrorOf("Bytes.New(-1)").find("negative length"), std::string::npos);
}

TEST_F(BytesFixture, BytesAreSharedBetweenCppAndTheScript) {
  Run("b = Bytes.New(2); Buffers.Keep(b)");
  ASSERT_TRUE(Buffers::kept);
  Run("b:Set(1, 200)");
  // The script wrote this after Keep had returned, so both sides hold one object and not a copy.
  EXPECT_EQ(Buffers::kept->Get(1), 200);
  Buffers::kept->Set(0, 7);
  EXPECT_EQ(Eval<int>("b:Get(0)"), 7);
  // The same object pushed back is the same userdata.
  lua::Push(L(), Buffers::kept);
  lua_getglobal(L(), "b");
  // A raw comparison skips any __eq, so it holds only for the very same userdata.
  EXPECT_TRUE(lua_rawequal(L(), -1, -2));
  lua_settop(L(), 0);
  // Filled by C++ during a call.
  Run("Buffers.Fill(b, 9)");
  EXPECT_EQ(Buffers::kept->ToString(), "\x09\x09");
  // Lua strings cannot change, so a writable span refuses them.
  EXPECT_EQ(ErrorOf("Buffers.Fill('text', 1)"), "chunk:1: bad argument #1 to 'Buffers.Fill' (Bytes expected, got string)");
}

TEST_F(BytesFixture, StringsServeWhereBytesAreOnlyRead) {
  EXPECT_EQ(Eval<int>("Buffers.Sum('\\1\\2\\3')"), 6);
  // Lua's escapes are decimal, so the bytes are 10 and 20.
  EXPECT_EQ(Eval<int>("Buffers.Sum(Bytes.FromString('\\10\\20'))"), 30);
  EXPECT_EQ(Eval<std::string>("Buffers.Fresh()"), "ok");  // fresh bytes come back as a string
}

}  // namespace
}  // namespace kova::platform::testing
