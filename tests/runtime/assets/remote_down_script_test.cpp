// RemoteDown as the game's scripts drive it: a real Lua host publishes C_RemoteDown; the script
// asks the checks, flags and network queries, sets its callbacks and runs a download cycle of a
// bundle from a local resource server.
#include <gtest/gtest.h>

#include <filesystem>

#include "boot/update/http_mass_load.h"
#include "foundation/md5_util.h"
#include "http_server/local_http_server.h"
#include "runtime/assets/remote_down.h"
#include "runtime/luahost/lua_host_wiring.h"
#include "tests/runtime/assets/remote_down_testing.h"
#include "tests/runtime/luahost/lua_host_fixture.h"

namespace kova::testing {
namespace {

// Sets up for a live script host what RemoteDownFixture sets up for plain C++ tests: a remote
// package, a local resource server and a fresh manager.
class ScriptRemoteDown : public LuaHostFixture {
 protected:
  void SetUp() override {
    LuaHostFixture::SetUp();
    SystemConfig::Init(R"({"DebugMode":true,"AppType":"2","ResVersion":"105"})");
    SystemConfig::SetIsLuaFromAb(false);
    SystemConfig::SetLuaFilePathPackIn(scripts_.Path().string());
    SystemConfig::SetIsDebug(true);
    SystemConfig::SetresStaticAddr(server_.Url("/cdn"));
    std::filesystem::create_directories(SystemConfig::DownPath());
    HttpMassLoad::Reset();
    // The old manager goes before the host starts, so scripts meet one created under this
    // configuration. The wiring is installed before Start as well, so that C_RemoteDown is there
    // for them.
    RemoteDown::DestroyInstance();
    LuaHostWiring::Install();
    WriteScript("Main", "Main = {}\nfunction Main.main() end\n");
    Start();
  }
  // Wiring and host go first, then the manager and its downloads, and the static configuration
  // last, so that the next test inherits none of it.
  void TearDown() override {
    LuaHostWiring::Uninstall();
    LuaHostFixture::TearDown();
    RemoteDown::DestroyInstance();
    HttpMassLoad::Reset();
    platform::PlayerPrefs::Reset();
    SystemConfig::Reset();
  }

  LocalHttpServer server_;
};

TEST_F(ScriptRemoteDown, TheScriptsAskTheManagerAndRunACycle) {
  Run(R"(
    rd = C_RemoteDown
    called = false
    rd:InitRemoteDown(function() called = true end)
    rd.AgreeDown = false
  )");
  // A remote package does not call back at once, so the flag set by the script's function must
  // still be false.
  EXPECT_EQ(Eval("rd:IsRemote() and not called"), "true");
  EXPECT_EQ(Eval("RemoteDown.Instance.AgreeDown"), "false") << "Instance is the published manager";
  EXPECT_EQ(Eval("rd:GetRemoteUrl('ui/main.ab')"), server_.Url("/cdn") + "/ui/main.ab?v=105");
  EXPECT_EQ(Eval("rd:IsNeedRemote('ui/main.ab') and rd:IsFinish() and rd:GetRate() == 0"), "true");
  platform::Application::SetInternetReachability(platform::Reachability::NotReachable);
  EXPECT_EQ(Eval("rd:IsNetReachable()"), "true") << "true when there is no network";
  platform::Application::SetInternetReachability(platform::Reachability::CarrierData);
  // The three answers are joined into one string: IsNetReachable gives false on carrier data, the
  // other two give true.
  EXPECT_EQ(Eval("tostring(rd:IsNetReachable()) .. tostring(rd:IsDataNetWork()) .. tostring(rd:IsNeedTips())"),
            "falsetruetrue");
  // Eval takes an expression, so the call and the query are wrapped in a function. The manager
  // stays paused until StartDown below, and the last check confirms that it resumed.
  EXPECT_EQ(Eval("(function() rd:PauseDown() return rd:IsPause() end)()"), "true");

  const std::string bytes(4000, 'r');
  server_.ServeBytes("/cdn/ui/main.ab", bytes);
  RemoteResVo vo;
  vo.abName = "ui/main.ab";
  vo.md5 = Md5Util::CreateMd5(bytes);
  vo.version = 7;
  // The bundle must be in the table before FirstDown, which ignores names it does not find there.
  // Its MD5 is taken from the very bytes being served.
  RemoteDownTesting::AddRes(*RemoteDown::Instance(), vo);
  Run(R"(
    log = {}
    rd:AddOnceDownCompletFun(function(name) log[#log + 1] = "ok " .. name end)
    rd:AddOnceDownFail(function(name) log[#log + 1] = "fail " .. name end)
    rd:AddProcessFun(function(total, done) log[#log + 1] = done .. "/" .. total end)
    rd:AddDownCompletFun(function() log[#log + 1] = "done" end)
    rd:AddDownErrorFun(function() log[#log + 1] = "error" end)
    rd:FirstDown("ui/main.ab", 1)
    rd:StartDown()
  )");
  // One bundle gives three entries: its own completion, the progress and the end of the cycle. The
  // progress callback receives the total first, and the script prints it as done/total.
  ASSERT_TRUE(PumpUntil("#log == 3"));
  EXPECT_EQ(Eval("table.concat(log, ',')"), "ok ui/main.ab,1/1,done");
  EXPECT_EQ(Eval("rd:IsExists('ui/main.ab') and not rd:IsPause()"), "true");
}

}  // namespace
}  // namespace kova::testing
