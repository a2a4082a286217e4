// The wiring between the Lua host and the client's services: the boot layer's C_ globals
// reach the scripts, and the game entry's Lua slots call the host.
#include <gtest/gtest.h>

#include "boot/screens/apk_loading.h"
#include "boot/sdk/sdk_interface.h"
#include "runtime/entry/game_seams.h"
#include "runtime/luahost/lua_host_wiring.h"
#include "tests/runtime/luahost/lua_host_fixture.h"

namespace kova::testing {
namespace {

// Checks both directions of the wiring: C++ singletons seen from the scripts, and game entry slots
// that end in script functions. Install fills the slots in SetUp, before a test starts the engine,
// since one test starts it through a slot itself. The scripts leave their findings in globals,
// which the tests read with Global or Eval.
class LuaHostWiringTest : public LuaHostFixture {
 protected:
  void SetUp() override {
    LuaHostFixture::SetUp();
    LuaHostWiring::Install();
  }
  void TearDown() override {
    // The base teardown destroys the client while the wiring and the singletons its scripts were
    // given still exist; they go afterwards.
    LuaHostFixture::TearDown();
    LuaHostWiring::Uninstall();
    SDKInterface::DestroyInstance();
    Single<ApkLoading>::DestroyInstance();
  }
};

TEST_F(LuaHostWiringTest, TheBootLayersGlobalsAreTheirSingletons) {
  WriteScript("Main", "Main = {} function Main.main() end "
                      "sameLoading = C_ApkLoading == ApkLoading.Instance "
                      "sdkAnswer = C_SDKInterface:GetString('nothing', nil) "
                      "haveAlert = C_SysAlert ~= nil and C_CameraModule == nil and C_RemoteDown == RemoteDown.Instance");
  Start();
  // Global reads a Lua boolean as "True", whereas Eval goes through Lua's tostring and would give
  // "true".
  EXPECT_EQ(Global("sameLoading"), "True");
  EXPECT_EQ(Global("sdkAnswer"), "");
  EXPECT_EQ(Global("haveAlert"), "True");
}

TEST_F(LuaHostWiringTest, TheGameEntrysSlotsReachTheHost) {
  WriteScript("Main", "Main = {} function Main.main() end events = {} "
                      "Dispatcher = {dispatch = function(name, v) events[#events + 1] = name .. '=' .. tostring(v) end} "
                      "SDKCallback = {onBackPress = function() events[#events + 1] = 'back' end} "
                      "Net = {close = function() events[#events + 1] = 'close' end}");
  ASSERT_TRUE(GameSeams::initEngine);
  GameSeams::initEngine(boot_);
  GameSeams::doDispatcher("ON_APPLICATION_PAUSE", platform::Value(true));
  GameSeams::doBackPress();
  GameSeams::doNetClose();
  // The script functions append to one list, so the joined text proves the order of the calls as
  // well as their arrival.
  EXPECT_EQ(Eval("table.concat(events, ';')"), "ON_APPLICATION_PAUSE=true;back;close");
  // The version is 0 until a reload raises it.
  EXPECT_EQ(GameSeams::luaVersion(), 0);
  GameSeams::destroyLuaEngine();
  EXPECT_EQ(LuaEngine::Instance()->currClient(), nullptr);
}

}  // namespace
}  // namespace kova::testing
