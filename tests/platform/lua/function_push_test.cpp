// C++ functions handed to scripts: a script's own function comes back as itself, any other
// becomes a Lua function that calls it (through the edge) and is released with its userdata.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/platform/lua/lua_fixture.h"

namespace kova::platform::testing {
namespace {

using FunctionPushFixture = LuaFixture;

TEST_F(FunctionPushFixture, AScriptsFunctionComesBackAsItself) {
  Run("function f(x) return x * 2 end");
  lua_getglobal(L(), "f");
  auto f = lua::Get<std::function<int(int)>>(L(), -1);
  lua_pop(L(), 1);
  EXPECT_EQ(f(21), 42);
  SetGlobal("back", f);
  EXPECT_TRUE(Eval<bool>("rawequal(back, f)"));
  SetGlobal("empty", std::function<void()>());
  EXPECT_TRUE(Eval<bool>("empty == nil"));
}

TEST_F(FunctionPushFixture, AClientFunctionIsCalledWithTheScriptsArguments) {
  std::string heard;
  SetGlobal("join", std::function<std::string(const std::string&, int)>(
                        [&heard](const std::string& text, int n) { return heard = text + std::to_string(n); }));
  EXPECT_EQ(Eval<std::string>("join('a', 7)"), "a7");
  EXPECT_EQ(heard, "a7");
  EXPECT_EQ(Eval<std::string>("join()"), "0");  // missing arguments read as empty values
  EXPECT_NE(ErrorOf("join({}, 1)").find("bad argument #1 to 'function' (string expected, got table)"),
            std::string::npos);
  SetGlobal("fails", std::function<void()>([] { throw InvalidOperationException("client refused"); }));
  EXPECT_NE(ErrorOf("fails()").find("client refused"), std::string::npos);
  EXPECT_TRUE(Eval<bool>("pcall(fails) == false"));
}

TEST_F(FunctionPushFixture, TheCopyIsReleasedWithItsLuaFunction) {
  auto share = std::make_shared<int>(5);
  std::weak_ptr<int> watch = share;
  SetGlobal("g", std::function<int()>([share] { return *share; }));
  share.reset();
  EXPECT_EQ(Eval<int>("g()"), 5);
  EXPECT_FALSE(watch.expired());
  Run("g = nil");
  state->Collect();
  EXPECT_TRUE(watch.expired());
  // One entry per signature, however many functions are pushed.
  const auto entries = lua::detail::ContextOf(L()).entries.size();
  for (int i = 0; i < 100; ++i) SetGlobal("g", std::function<int()>([] { return 1; }));
  EXPECT_EQ(lua::detail::ContextOf(L()).entries.size(), entries);
}

}  // namespace
}  // namespace kova::platform::testing
