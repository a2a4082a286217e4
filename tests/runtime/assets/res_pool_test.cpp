/*
 * Checks how loaded assets are cached, counted and let go. A test packs small bundles, loads them
 * synchronously into handles, then sets the engine clock by hand and asks the pool which handles a
 * release check has left. Getting an object or instance takes a reference; giving the last one
 * back stamps the release time from which the delay of the handle's type runs. Locks, protections
 * and the BATCH type keep a handle past that delay.
 */
#include <gtest/gtest.h>

#include "platform/engine/text_asset.h"
#include "runtime/assets/asset_loader.h"
#include "runtime/assets/asset_vo.h"
#include "runtime/assets/mass_loader.h"
#include "runtime/assets/memory_dispose.h"
#include "runtime/assets/res_pool.h"
#include "runtime/assets/shader_mgr.h"
#include "tests/runtime/support/asset_fixture.h"

namespace kova::testing {
namespace {

class ResPoolTest : public AssetFixture {
 protected:
  // With LoadType::Sync the callback runs before MassLoader::Load returns, so a local captured by
  // reference can carry the handle out; it stays null if none was delivered.
  AssetVOPtr Load(const std::string& url, ResType type = ResType::UI) {
    AssetVOPtr got;
    MassLoader::Load(url, type, 100, [&](const AssetVOPtr& vo) { got = vo; }, LoadType::Sync, nullptr);
    return got;
  }
  // One release check at the engine clock `seconds`.
  void CheckAt(double seconds) {
    SetClock(seconds);
    MemoryDispose::LoopCheckNormal();
  }
};

// The manifest makes a depend on b and c, and b on c. One reference on a reaches c twice, over a >
// c and a > b > c, so c counts 2 while a and b count 1.
TEST_F(ResPoolTest, AReferenceOnAHandleIsOneOnEachDeepDependencyPerPath) {
  for (const char* name : {"a", "b", "c"}) PackText(name);
  ReadManifests(R"({"a.ab": ["b.ab", "c.ab"], "b.ab": ["c.ab"]})");
  AssetVOPtr a = Load("a");
  AssetVOPtr b = ResPool::GetAssetVO("b");
  AssetVOPtr c = ResPool::GetAssetVO("c");
  ASSERT_TRUE(a && b && c);
  a->AddRef();
  EXPECT_EQ(a->refCount(), 1);
  EXPECT_EQ(b->refCount(), 1);
  EXPECT_EQ(c->refCount(), 2);
  // Release times are whole seconds with the fraction cut off: a count that falls to zero at 7.5
  // is stamped 7, on the dependencies as well.
  SetClock(7.5);
  a->SubRef();
  for (const auto& vo : {a, b, c}) {
    EXPECT_EQ(vo->refCount(), 0) << vo->url();
    EXPECT_EQ(vo->releaseTime(), 7) << vo->url();
  }
  a->SubRef();
  EXPECT_EQ(a->refCount(), 0);
  EXPECT_TRUE(Logged("[Info]", "【资源没有被引用不能减引用】"));
}

TEST_F(ResPoolTest, GetObjectAndGetInstanceTakeReferencesThatReleaseAndReleaseObjGiveBack) {
  PackText("UI/Text", "hello");
  PackTemplate("UI/Prefabs/Box");
  AssetVOPtr text = Load("UI/Text");
  auto* asset = dynamic_cast<platform::TextAsset*>(text->GetObject());
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->text(), "hello");
  EXPECT_EQ(text->refCount(), 1);
  EXPECT_EQ(text->GetInstance(), nullptr);  // a text is no template: no instance, no reference
  EXPECT_EQ(text->refCount(), 1);
  text->Release();
  EXPECT_EQ(text->refCount(), 0);

  AssetVOPtr box = Load("UI/Prefabs/Box");
  platform::GameObject* instance = box->GetInstance();
  ASSERT_NE(instance, nullptr);
  EXPECT_NE(platform::GameObject::Find("Child"), nullptr);
  EXPECT_EQ(box->refCount(), 1);
  EXPECT_EQ(ResPool::GetPoolCount(), 1);
  // The Ref turns false once its object is destroyed. The count and the pool entry drop at once,
  // while the object is checked after a frame step.
  const platform::Ref<platform::GameObject> kept = instance;
  ResPool::ReleaseObj(instance);
  EXPECT_EQ(box->refCount(), 0);
  EXPECT_EQ(ResPool::GetPoolCount(), 0);
  StepFrames();
  EXPECT_FALSE(kept);
  // Any other object is only destroyed.
  platform::GameObject* plain = platform::GameObject::Create("plain");
  ResPool::ReleaseObj(plain);
  EXPECT_EQ(box->refCount(), 0);
}

// All four handles are released at clock 100. The UI delay is 4 seconds, so 103.9 is too early and
// 104 is due; TEXTURE is set to 10 and goes at 110. BATCH and the locked handle outlast even 1000.
TEST_F(ResPoolTest, TheReleaseCheckDestroysAHandleOnlyAfterItsTypesDelay) {
  for (const char* name : {"ui", "tex", "batch", "locked"}) PackText(name);
  AssetLoader::SetAssetReleaseTime(ResType::TEXTURE, 10);
  SetClock(100);
  AssetVOPtr ui = Load("ui", ResType::UI);
  AssetVOPtr tex = Load("tex", ResType::TEXTURE);
  AssetVOPtr batch = Load("batch", ResType::BATCH);
  AssetVOPtr locked = Load("locked", ResType::UI);
  // The lock is keyed by the bundle's file name with its extension, while Load and HasAsset get
  // the bare name.
  ResPool::LockAsset("locked.ab");
  for (const auto& vo : {ui, tex, batch, locked}) {
    vo->GetObject();
    vo->Release();
  }
  CheckAt(103.9);
  EXPECT_TRUE(ResPool::HasAsset("ui"));
  CheckAt(104);
  EXPECT_FALSE(ResPool::HasAsset("ui"));
  EXPECT_TRUE(ResPool::HasAsset("tex"));
  CheckAt(110);
  EXPECT_FALSE(ResPool::HasAsset("tex"));
  CheckAt(1000);
  EXPECT_TRUE(ResPool::HasAsset("batch"));
  EXPECT_TRUE(ResPool::HasAsset("locked"));
  EXPECT_TRUE(ui->IsDestroyed());
  // The full unload spares BATCH alone.
  MemoryDispose::DisposeAllAB();
  EXPECT_TRUE(ResPool::HasAsset("batch"));
  EXPECT_FALSE(ResPool::HasAsset("locked"));
}

TEST_F(ResPoolTest, TheReleaseCheckRunsEveryFourSecondsOnTheFrameLoop) {
  PackText("looped");
  SetClock(0);
  AssetVOPtr vo = Load("looped");
  MemoryDispose::Open(true);
  engine_->AddFrameHook(platform::FrameStep::Update, [] { LoopManager::Loop(); });
  // Moves half a second per frame and stops once the handle is gone, so the clock then shows when
  // it went. The bound of 12 ends the loop if no check runs.
  for (double t = 0.5; t < 12 && ResPool::HasAsset("looped"); t += 0.5) {
    SetClock(t);
    StepFrames();
  }
  EXPECT_FALSE(ResPool::HasAsset("looped"));
  EXPECT_GE(platform::Time::time(), 4.0);
}

// By clock 8 the UI delay of 4 seconds is over, so the protection of 10 seconds is what keeps the
// handle; at 10 that has run out too.
TEST_F(ResPoolTest, AProtectionKeepsAHandleBeyondItsDelay) {
  PackText("kept");
  SetClock(0);
  AssetVOPtr vo = Load("kept");
  vo->AddProtect(10);
  vo->GetObject();
  vo->Release();
  CheckAt(8);
  EXPECT_TRUE(ResPool::HasAsset("kept"));
  CheckAt(10);
  EXPECT_FALSE(ResPool::HasAsset("kept"));
  vo->RemoveProtect();  // destroyed now: a debug warning, nothing else
  EXPECT_TRUE(Logged("[Warning]", "[资源？]资源已经被销毁"));
}

TEST_F(ResPoolTest, DestroyedHandlesAreRecycledWithNewNumbersAndDestroyIsIdempotent) {
  PackText("first");
  PackText("second");
  AssetVOPtr first = Load("first");
  const std::int32_t index = first->index;
  first->Destroy();
  first->Destroy();
  EXPECT_FALSE(ResPool::HasAsset("first"));
  AssetVOPtr second = Load("second");
  EXPECT_EQ(second, first);  // the same handle, reused
  EXPECT_EQ(second->index, index + 1);
  EXPECT_EQ(second->url(), "second.ab");
}

TEST_F(ResPoolTest, UnlockingBelowZeroIsReportedAndLeavesZero) {
  ResPool::LockAsset("x.ab");
  ResPool::UnlockAsset("x.ab");
  ResPool::UnlockAsset("x.ab");
  EXPECT_FALSE(ResPool::IsAssetLock("x.ab"));
  EXPECT_TRUE(Logged("[Error]", "[资源解锁异常]x.ab  =0"));
  // Unlocking a name that was never locked is silent: the one error line is still that of the
  // second unlock of x.ab.
  ResPool::UnlockAsset("never.ab");
  EXPECT_EQ(Lines("[Error]").size(), 1u);
}

TEST_F(ResPoolTest, ScriptBundlesUnloadRightAfterTheirAssetsLoad) {
  PackText("luascript/main", "print(1)");
  AssetVOPtr lua = Load("luascript/main");
  ASSERT_TRUE(lua->isLua());
  auto* script = dynamic_cast<platform::TextAsset*>(lua->GetObject());
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(lua->bundle(), nullptr);
  EXPECT_EQ(script->text(), "print(1)");
  platform::Ref<platform::TextAsset> kept = script;
  lua->Release();
  lua->Destroy();
  StepFrames();
  EXPECT_FALSE(kept);  // text assets are unloaded singly with the handle
}

TEST_F(ResPoolTest, ShaderLookupFallsBackOnTheCachedShaderBundle) {
  // A lookup that reaches the cached bundle takes a reference on its handle whether or not the
  // shader is found: the hit makes 1, the unknown name 2. An empty name returns without one, so
  // the count stays 2.
  PackBundle("shaders/shaderinit", {{"flow.shader.json", R"({"shader": "Kova/Test/Flow"})"}}, Shipped());
  EXPECT_EQ(ShaderMgr::Find("Kova/Test/Flow"), nullptr);  // the bundle is not cached yet
  AssetVOPtr shaders = Load("shaders/shaderinit", ResType::BATCH);
  platform::Shader* shader = ShaderMgr::Find("Kova/Test/Flow");
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->name(), "Kova/Test/Flow");
  EXPECT_EQ(shaders->refCount(), 1);
  EXPECT_EQ(ShaderMgr::Find("Kova/Test/Unknown"), nullptr);
  EXPECT_EQ(shaders->refCount(), 2);
  EXPECT_EQ(ShaderMgr::Find(""), nullptr);
  EXPECT_EQ(shaders->refCount(), 2);
}

TEST_F(ResPoolTest, AfterTheCacheIsDestroyedLateCallsFindAnEmptyCache) {
  PackText("late");
  AssetVOPtr vo = Load("late");
  ResPool::Destroy();
  EXPECT_FALSE(ResPool::HasAsset("late"));
  // The test's own pointer keeps the handle alive past the pool, so these calls run against a
  // cache that has forgotten it.
  vo->Destroy();
  vo->Release();
  MemoryDispose::LoopCheckNormal();
  MemoryDispose::DisposeAllAB();
  EXPECT_NE(Load("late"), nullptr);  // and it is still usable
}

TEST_F(ResPoolTest, TheFirstPackageFontIsABatchHandleWithItsAssetsLoaded) {
  PackText("Font/msyh", "font");
  platform::AssetBundle* font = platform::AssetBundle::LoadFromFile((Shipped() / "font" / "msyh.ab").string());
  ASSERT_NE(font, nullptr);
  ResPool::AddAssetVOForFirst("Font/msyh", font);
  AssetVOPtr vo = ResPool::GetAssetVO("Font/msyh");
  ASSERT_NE(vo, nullptr);
  EXPECT_EQ(vo->resType(), ResType::BATCH);
  EXPECT_TRUE(vo->beDepend);
  EXPECT_NE(vo->GetObject("msyh", std::nullopt), nullptr);
}

}  // namespace
}  // namespace kova::testing
