/*
 * Runs Lua scripts against the bound asset classes and real packed bundles, so that loading,
 * callbacks and reference counts are checked as a script sees them. Bundles are packed first, one
 * script loads and releases them, and a second script reads what an asynchronous callback left
 * behind.
 */
#include <gtest/gtest.h>

#include "boot/boot.h"
#include "foundation/foundation.h"
#include "platform/lua.h"
#include "platform/platform.h"
#include "runtime/assets/res_pool.h"
#include "runtime/runtime.h"
#include "tests/runtime/support/asset_fixture.h"
#include "uikit/uikit.h"

namespace kova::testing {
namespace {

// A real Lua state with every layer up to the runtime bound, running scripts over real bundles.
class AssetsScriptTest : public AssetFixture {
 protected:
  void SetUp() override {
    AssetFixture::SetUp();
    state_ = std::make_unique<platform::LuaState>();
    lua_State* L = state_->L();
    platform::BindLua(L);
    foundation::BindLua(L);
    uikit::BindLua(L);
    boot::BindLua(L);
    runtime::BindLua(L);
  }
  void TearDown() override {
    // The Lua state goes before the fixture, so whatever scripts still hold is let go while the
    // asset system is still there.
    state_.reset();
    AssetFixture::TearDown();
  }
  std::unique_ptr<platform::LuaState> state_;
};

TEST_F(AssetsScriptTest, ScriptsLoadBundlesAndCountTheirReferences) {
  PackTemplate("UI/Prefabs/Card");
  PackText("UI/Text", "hello");
  // LoadFist and the Sync load call back before they return, so the next line can use the handle.
  // GetInstance takes one reference, which ReleaseObj gives back, and the bundle stays in the pool
  // at count 0. GetObject is called three times, yet one Release brings the count to 0.
  state_->DoString(R"lua(
    local got
    AssetLoader.LoadFist("UI/Prefabs/Card", function(vo) got = vo end)
    assert(got, "LoadFist calls back inside the call")
    assert(got.url == "ui/prefabs/card.ab", got.url)
    assert(got.resType == ResType.BATCH)
    local card = got:GetInstance()
    assert(card.name == "Card(Clone)", card.name)
    assert(got.refCount == 1)
    ResPool.ReleaseObj(card)
    assert(got.refCount == 0)
    assert(ResPool.HasAsset("UI/Prefabs/Card"))

    MassLoader.Load("UI/Text", ResType.UI, Priority.UI, function(vo) textVo = vo end, LoadType.Sync, nil)
    local asset = textVo:GetObject()
    assert(asset.name == "Text", tostring(asset.name))
    assert(textVo.refCount == 1)
    assert(textVo:GetObject("Text", "TextAsset") ~= nil)
    assert(textVo:GetObject("Text", "Texture2D") == nil)
    textVo:Release()
    assert(textVo.refCount == 0)

    failed = false
    AssetLoader.LoadNormal("UI/Missing", ResType.UI, function() end, 100, function() failed = true end)
  )lua");
  // The missing bundle fails on a later frame (its load is asynchronous).
  ASSERT_TRUE(StepUntilDone([&] { return Logged("[Warning]", "ab加载失败："); }));
  // This is a separate chunk, so it can see failed only because the first script made it a global.
  state_->DoString("assert(failed, 'the error callback ran')");
}

}  // namespace
}  // namespace kova::testing
