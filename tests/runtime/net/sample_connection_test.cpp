// The sample game's scripts and the test game server: with "GameServer" configured they
// connect, greet the server with a scrambled body, count what it sends and show the status on
// the home screen; without it the screen says there is none.
#include <gtest/gtest.h>

#include "foundation/signing_settings.h"
#include "runtime/net/kova_connection.h"
#include "tests/runtime/luahost/lua_host_fixture.h"
#include "tests/runtime/luahost/sample_ui_host.h"
#include "tests/runtime/luahost/script_bundles.h"
#include "tests/runtime/net/scramble_settings.h"

namespace kova::testing {
namespace {

const std::filesystem::path kSampleBundles = std::filesystem::path("sample") / "bundles";

class SampleConnection : public LuaHostFixture {
 protected:
  // UIRoot must exist before the scripts start, because Label looks for the status under it. The
  // signing settings are also applied ahead of Start, so that the client scrambles with the same
  // strides and mask as the server's kRules.
  void SetUp() override {
    LuaHostFixture::SetUp();
    platform::GameObject::Create("UIRoot");
    bundles_.PackAndServe(kSampleBundles, packed_.Path());
    ui_ = std::make_unique<SampleUiHost>(packed_.Path());
    SigningSettings::Apply(kSigning);
    LoopManager::Dispose();
  }
  // The base fixture goes down first, while the settings and ui_ still exist; ui_ is released
  // last.
  void TearDown() override {
    LuaHostFixture::TearDown();
    LoopManager::Dispose();
    SigningSettings::Reset();
    SystemConfig::Reset();
    ui_.reset();
  }
  // Start comes last, so the scripts find the whole configuration in place on their first run.
  void StartWith(const std::string& syscfg) {
    SystemConfig::Init(syscfg);
    SystemConfig::SetIsLuaFromAb(false);
    SystemConfig::SetLuaFilePathPackIn((kSampleBundles / "lua").string());
    SystemConfig::SetIsDebug(true);
    Start();
  }
  // Needs UIRoot with a first child already on it; only a missing NetStatus gives "(none)".
  std::string Label() {
    platform::Transform* status = platform::GameObject::Find("UIRoot")->transform()->GetChild(0)->Find("NetStatus");
    return status ? status->gameObject()->GetComponent<CLabel>()->text() : "(none)";
  }

  GameServer server_;
  platform::testing::TempFolder packed_;
  ScriptBundleSet bundles_;
  std::unique_ptr<SampleUiHost> ui_;
};

TEST_F(SampleConnection, AConfiguredServerIsConnectedGreetedAndShown) {
  StartWith(R"({"DebugMode":true,"GameServer":"127.0.0.1:)" + std::to_string(server_.Port()) + R"("})");
  ASSERT_TRUE(PumpUntil("GameConnection.status == NetStatus.Connected"));
  EXPECT_EQ(Label(), "服务器：已连接");
  auto session = server_.WaitForClient();
  ASSERT_TRUE(session);
  const auto hello = session->NextScrambledFrame(kRules);
  ASSERT_TRUE(hello);
  EXPECT_EQ(hello->sequence, 1);
  const std::string text = "hello from the sample";
  EXPECT_EQ(std::string(hello->body.begin() + 2, hello->body.end()), text);  // WriteUtf: 2-byte length first

  // Both frames go out in one send, so the client has to split them. The heartbeat is counted
  // apart, which leaves bodies at 1.
  session->Send(wire::Join({wire::Frame(2, "welcome"), wire::Heartbeat(1700000000)}));
  ASSERT_TRUE(PumpUntil("GameConnection.bodies == 1 and Net.heartbeats == 1"));
  EXPECT_EQ(Eval("GameConnection.lastBody"), "welcome");

  session->Close();
  ASSERT_TRUE(PumpUntil("GameConnection.status == NetStatus.ServerClose"));
  EXPECT_EQ(Label(), "服务器：服务器断开");
  // The server's close has so far only been checked through the status; DoNetClose must also leave
  // the script's tcpClient nil.
  Engine().DoNetClose();
  EXPECT_EQ(Eval("GameConnection.socket.tcpClient == nil"), "true");
}

TEST_F(SampleConnection, WithoutAServerTheScreenSaysSo) {
  StartWith(R"({"DebugMode":true})");
  EXPECT_EQ(Label(), "服务器：未配置");
  EXPECT_EQ(Eval("GameConnection.socket == nil"), "true");
}

}  // namespace
}  // namespace kova::testing
