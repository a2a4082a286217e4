// Start-up of the script client: "Main" runs and "Main.main" is called, from loose files and
// from script bundles; the C_ globals are published in order before "Main" runs; cjson is
// loaded without a file; a broken start leaves a logged error and the client goes on.
#include <gtest/gtest.h>

#include "tests/runtime/luahost/lua_host_fixture.h"
#include "tests/runtime/luahost/script_bundles.h"

namespace kova::testing {
namespace {

using LuaEngineStart = LuaHostFixture;

constexpr const char* kCountingMain = "Main = {} started = 0 function Main.main() started = started + 1 end";

TEST_F(LuaEngineStart, RunsMainAndCallsMainMainFromLooseFiles) {
  WriteScript("Main", std::string(kCountingMain) + " require('Net/Proto') require('Modules.Bag.BagView')");
  WriteScript("Net/Proto", "proto = 'net'");
  WriteScript("Modules/Bag/BagView", "bagView = 'bag'");
  Start();
  ASSERT_NE(Engine().currClient(), nullptr);
  EXPECT_EQ(Global("started"), "1");
  EXPECT_EQ(Global("proto"), "net");
  EXPECT_EQ(Global("bagView"), "bag");
  EXPECT_EQ(Engine().clientObj()->name(), "LuaEngineClient");
  EXPECT_EQ(Engine().clientObj()->transform()->parent(), boot_->transform());
  EXPECT_NE(Engine().clientObj()->GetComponent<platform::LuaLooper>(), nullptr);
}

TEST_F(LuaEngineStart, RunsMainAndCallsMainMainFromScriptBundles) {
  platform::testing::TempFolder source;
  platform::testing::TempFolder packed;
  auto write = [&](const std::string& name, const std::string& code) {
    std::filesystem::create_directories((source / name).parent_path());
    std::ofstream(source / name, std::ios::binary) << code;
  };
  write("groups.json", R"({"groups": [{"bundle": "luascript/lua", "files": ["lua/*"]},
                                      {"bundle": "luascript/net", "files": ["lua/Net"]},
                                      {"bundle": "luascript/modules_bag", "files": ["lua/Modules/Bag"]}]})");
  write("lua/Main.lua", std::string(kCountingMain) + " require('Net/Proto') require('Modules/Bag/BagView')");
  write("lua/Net/Proto.lua", "proto = 'net'");
  write("lua/Modules/Bag/BagView.lua", "bagView = 'bag'");
  ScriptBundleSet set;
  set.PackAndServe(source.Path(), packed.Path());
  SystemConfig::SetIsLuaFromAb(true);
  Start();
  EXPECT_EQ(Global("started"), "1");
  EXPECT_EQ(Global("proto"), "net");
  EXPECT_EQ(Global("bagView"), "bag");
  // Each bundle is asked of the cache once, then kept by the reader.
  EXPECT_EQ(set.asked["luascript/lua.ab"], 1);
  EXPECT_EQ(set.asked["luascript/net.ab"], 1);
  EXPECT_EQ(set.asked["luascript/modules_bag.ab"], 1);
}

TEST_F(LuaEngineStart, ADamagedScriptBundleGivesTheNotFoundErrorOfEachModule) {
  platform::testing::TempFolder packed;
  std::filesystem::create_directories(packed / "luascript");
  std::ofstream(packed / "luascript" / "lua.ab", std::ios::binary) << "not a zip archive";
  // A bundle that does not load never reaches the cache: the reader finds nothing.
  platform::AssetBundle* damaged = platform::AssetBundle::LoadFromFile((packed / "luascript" / "lua.ab").string());
  EXPECT_EQ(damaged, nullptr);
  LuaHostSeams::getScriptBundle = [](const std::string&) { return nullptr; };
  SystemConfig::SetIsLuaFromAb(true);
  Start();
  EXPECT_TRUE(ConsoleHas("luascript/lua.ab/Main"));
  ASSERT_NE(Engine().currClient(), nullptr);
  EXPECT_EQ(Engine().currClient()->luaState()->GetFunction("Main.main"), std::nullopt);
}

TEST_F(LuaEngineStart, LoadsCJsonUnderBothNamesWithoutAFile) {
  WriteScript("Main", "Main = {} function Main.main() end "
                      "loadedCjson = package.loaded['cjson'] ~= nil and package.loaded['cjson.safe'] ~= nil "
                      "encoded = require('cjson').encode({a = 1})");
  Start();
  EXPECT_EQ(Global("loadedCjson"), "True");
  EXPECT_EQ(Global("encoded"), R"({"a":1})");
}

TEST_F(LuaEngineStart, PublishesTheGlobalsInOrderAndSkipsMissingOnes) {
  std::vector<std::string> asked;
  for (const char* name : {"C_SysAlert", "C_CameraModule", "C_ApkLoading", "C_SDKInterface"}) {
    LuaRegister::SetProvider(name, [&asked, name] {
      asked.push_back(name);
      return platform::Value(std::string("instance of ") + name);
    });
  }
  WriteScript("Main", "Main = {} function Main.main() end "
                      "seen = tostring(C_CameraModule) .. ',' .. tostring(C_RemoteDown) .. ',' .. tostring(C_SysAlert) "
                      "engineIsInstance = C_LuaEngine == LuaEngine.Instance");
  Start();
  EXPECT_EQ(asked, (std::vector<std::string>{"C_CameraModule", "C_SDKInterface", "C_ApkLoading", "C_SysAlert"}));
  EXPECT_EQ(Global("seen"), "instance of C_CameraModule,nil,instance of C_SysAlert");
  EXPECT_EQ(Global("engineIsInstance"), "True");
  EXPECT_THROW(LuaRegister::SetProvider("C_Other", [] { return platform::Value(); }), platform::ArgumentException);
}

// What a bad start leaves: the error logged with the file and line; the client still made.
struct BrokenStart {
  const char* name;
  const char* main;        // the script "Main", or null for none
  const char* logged;      // expected in the engine console
  bool stateOpen;
};

class LuaEngineBrokenStart : public LuaHostFixture, public ::testing::WithParamInterface<BrokenStart> {};

TEST_P(LuaEngineBrokenStart, LogsTheErrorAndGoesOn) {
  const BrokenStart& c = GetParam();
  if (c.main != nullptr) WriteScript("Main", c.main);
  Start();
  EXPECT_TRUE(ConsoleHas(c.logged)) << c.name;
  ASSERT_NE(Engine().currClient(), nullptr);
  EXPECT_EQ(Engine().currClient()->IsLive(), c.stateOpen);
  // Calls into a client whose start failed do nothing.
  Engine().DoDispatcher("AFTER_FAILED_START");
  StepFrames(1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LuaEngineBrokenStart,
    ::testing::Values(BrokenStart{"SyntaxError", "Main = {\nfunction Main.main() end", "Main.lua:2:", true},
                      BrokenStart{"NoMainMain", "Main = {}", "Main.main", true},
                      BrokenStart{"MissingFile", nullptr, "Main.lua", true},
                      BrokenStart{"MainRaises", "Main = {} function Main.main() error('boom in main') end",
                                  "boom in main", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kova::testing
