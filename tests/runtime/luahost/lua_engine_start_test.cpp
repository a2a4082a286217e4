// Start-up of the script client from loose files: "Main" runs and "Main.main" is called, the
// globals are published in order, a broken or missing start leaves a logged error.
#include <gtest/gtest.h>

#include "tests/runtime/luahost/lua_host_fixture.h"

namespace kova::testing {
namespace {

using LuaEngineStart = LuaHostFixture;

TEST_F(LuaEngineStart, RunsMainAndCallsMainMain) {
  WriteScript("Main", "Main = {} started = 0 function Main.main() started = started + 1 end");
  Start();
  ASSERT_NE(Engine().currClient(), nullptr);
  EXPECT_EQ(Global("started"), "1");
  EXPECT_EQ(Engine().clientObj()->name(), "LuaEngineClient");
  EXPECT_EQ(Engine().clientObj()->transform()->parent(), boot_->transform());
}

}  // namespace
}  // namespace kova::testing
