// The Lua host on the real asset pipeline and cache: scripts read from script bundles the
// cache holds, and a reload from bundles that drops an older asynchronous load's callback,
// loads the script bundles again and restarts the scripts from the new handles.
#include <gtest/gtest.h>

#include "platform/lua.h"
#include "runtime/assets/asset_loader.h"
#include "runtime/assets/loader_util.h"
#include "runtime/assets/res_pool.h"
#include "runtime/luahost/lua_engine.h"
#include "runtime/luahost/lua_host_seams.h"
#include "runtime/luahost/lua_host_wiring.h"
#include "runtime/luahost/lua_register.h"
#include "tests/runtime/support/asset_fixture.h"

namespace kova::testing {
namespace {

class LuaHostOnAssets : public AssetFixture {
 protected:
  void SetUp() override {
    AssetFixture::SetUp();
    LuaHostSeams::Reset();
    LuaHostWiring::Install();
    PackBundle("luascript/lua", {{"Main.lua", "Main = {} starts = 0 function Main.main() starts = starts + 1 "
                                              "version = C_LuaEngine.version end"}},
               Shipped());
    PackText("UI/Panel");
    // Supplies the bundle list that luaList() hands to the batch load below. That load must finish
    // before a test calls InitEngine, which takes Main from the cached bundle.
    LoaderUtil::OnComleteLoad(R"({"lua": ["luascript/lua"]})");
    bool loaded = false;
    AssetLoader::DoBatchLoad(LoaderUtil::luaList(), [&loaded] { loaded = true; }, nullptr, true);
    ASSERT_TRUE(StepUntilDone([&loaded] { return loaded; }));
    root_object_ = platform::GameObject::Create("KovaGame");
  }
  // The client goes before the engine singleton, and both before the wiring and the asset services
  // beneath them.
  void TearDown() override {
    LuaEngine::Instance()->DestroyClient(true, nullptr);
    LuaEngine::DestroyInstance();
    LuaHostWiring::Uninstall();
    LuaRegister::Reset();
    platform::LuaBinding::SetLogHooks({});
    platform::LuaBinding::SetScriptReader(nullptr);
    LoaderUtil::Reset();
    AssetFixture::TearDown();
  }
  std::string Global(const std::string& name) {
    LuaEngineClient* client = LuaEngine::Instance()->currClient();
    return client ? client->luaState()->FindTable("_G")->GetText(name) : std::string();
  }

  platform::GameObject* root_object_ = nullptr;
};

TEST_F(LuaHostOnAssets, StartsFromTheCachedScriptBundle) {
  LuaEngine::Instance()->InitEngine(root_object_);
  EXPECT_EQ(Global("starts"), "1");
}

TEST_F(LuaHostOnAssets, AReloadDropsOlderLoadsAndRestartsFromFreshHandles) {
  LuaEngine::Instance()->InitEngine(root_object_);
  const AssetVOPtr before = ResPool::GetAssetVO("luascript/lua.ab");
  ASSERT_TRUE(before);
  bool oldCallback = false;
  // No frame is stepped between this request and Reload, so the load is still pending when the
  // reload begins.
  AssetLoader::LoadNormal("UI/Panel", ResType::DEFAULT, [&oldCallback](const AssetVOPtr&) { oldCallback = true; }, 100,
                          nullptr);
  LuaEngine::Instance()->Reload();
  EXPECT_EQ(LuaEngine::Instance()->version(), 1);
  // version() changes at once, but the scripts restart after the bundles have loaded again, so
  // frames are stepped until the new Main.main has copied the number.
  ASSERT_TRUE(StepUntilDone([this] { return Global("version") == "1"; }));
  // Main sets starts to 0 and Main.main raises it to 1; a 2 would mean Main.main ran twice on one
  // run of Main.
  EXPECT_EQ(Global("starts"), "1");
  EXPECT_FALSE(oldCallback);
  EXPECT_TRUE(ResPool::GetAssetVO("luascript/lua.ab"));
}

}  // namespace
}  // namespace kova::testing
