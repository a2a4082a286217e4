// Static functions of numbers run through their own C function: every call answers as the
// entry's dispatch does (the same function bound as a capturing lambda takes that way), and the
// edge's steps hold: the current thread, the nesting bound, errors named by the member.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "tests/platform/lua/lua_fixture.h"

namespace kova::platform::testing {
namespace {

struct Numbers {
  static inline std::optional<LuaFunction> callback;
  static double Scale(int a, std::uint8_t b, float c) { return a * 1000.0 + b + c; }
  static int Fail(int code) {
    if (code < 0) throw ArgumentException("code " + std::to_string(code) + " is negative", "code");
    return code;
  }
  // Calls the script's callback (when set) with `n`.
  static int Back(int n) { return callback ? callback->Invoke<int>(n) : n; }
};

class NumberFunctionTest : public LuaFixture {
 protected:
  void SetUp() override {
    LuaFixture::SetUp();
    int unused = 0;
    lua::Class<Numbers>(L(), "Numbers")
        .Static("Scale", &Numbers::Scale)
        .Static("Fail", &Numbers::Fail)
        .Static("Back", &Numbers::Back)
        .Static("Two", [](int a) { return a; })
        // The same functions the entry's way (a lambda with a capture has no function pointer).
        .Static("ScaleEntry", [unused](int a, std::uint8_t b, float c) { return Numbers::Scale(a, b, c) + unused; })
        .Static("FailEntry", [unused](int code) { return Numbers::Fail(code) + unused; });
    lua::Class<Numbers>(L(), "Numbers").Static("Two", [](int a, int b) { return a + b; });
  }
  void TearDown() override {
    Numbers::callback.reset();
    LuaFixture::TearDown();
  }
  std::string Same(const std::string& name, const std::string& args) {
    const std::string direct = ErrorOf("x = Numbers." + name + "(" + args + ")");
    const std::string viaEntry = ErrorOf("x = Numbers." + name + "Entry(" + args + ")");
    std::string expected = viaEntry;
    for (std::size_t at; (at = expected.find(name + "Entry")) != std::string::npos;) expected.replace(at, name.size() + 5, name);
    EXPECT_EQ(direct, expected) << args;
    return direct;
  }
};

TEST_F(NumberFunctionTest, AnswersAsTheEntrysDispatch) {
  struct Case {
    const char* args;
    bool raises;
  };
  const Case cases[] = {
      {"1, 2, 3.5", false},       {"'7', 300, -1", false},    {"1e300, -5, 0/0", false},
      {"-2.9, 255.9, 1e39", false}, {"1, 2", false},  // missing ones are 0
      {"", false},                {"1, 2, 3, 4", true},       {"1, nil, 3", true},
      {"1, 'x', 3", true},        {"{}, 2, 3", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!Same("Scale", c.args).empty(), c.raises) << c.args;
    if (!c.raises) {
      Run(std::string("a = Numbers.Scale(") + c.args + "); b = Numbers.ScaleEntry(" + c.args + ")");
      EXPECT_TRUE(Eval<bool>("a == b or (a ~= a and b ~= b)")) << c.args;
    }
  }
  EXPECT_NE(Same("Fail", "-3").find(":1: Numbers.Fail: code -3 is negative"), std::string::npos);
  EXPECT_EQ(Eval<int>("Numbers.Fail(4)"), 4);
  // A second overload came after the first: both are chosen by count.
  EXPECT_EQ(Eval<int>("Numbers.Two(5)"), 5);
  EXPECT_EQ(Eval<int>("Numbers.Two(5, 6)"), 11);
}

TEST_F(NumberFunctionTest, CallsBackOnTheCallersThreadAndNestsAtMost200Deep) {
  Run(R"(
    threads = {}
    function back(n)
      threads[#threads + 1] = coroutine.running() or "main"
      if n > 0 then return Numbers.Back(n - 1) + 1 end
      return 0
    end)");
  Numbers::callback = *state->FindFunction("back");
  Run("co = coroutine.create(function() return Numbers.Back(3) end); ok, r = coroutine.resume(co)");
  EXPECT_TRUE(Eval<bool>("ok and r == 3"));
  EXPECT_TRUE(Eval<bool>("#threads == 4 and threads[1] == co and threads[4] == co"));
  EXPECT_NE(ErrorOf("Numbers.Back(500)").find("C stack overflow: more than 200 nested calls between Lua and C++"),
            std::string::npos);
  EXPECT_EQ(Eval<int>("Numbers.Back(50)"), 50);
}

}  // namespace
}  // namespace kova::platform::testing
