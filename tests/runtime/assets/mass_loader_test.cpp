/*
 * Drives MassLoader, and the AssetLoader calls built on it, with bundles packed into the fixture's
 * folder. A test packs its files, writes a dependency manifest if it needs one, and calls
 * RecordLoads so that loads_ keeps the names of bundles in the order their loads begin.
 * Synchronous requests are over when Load returns and are checked at once; asynchronous ones need
 * frames, run by StepUntilDone. The cache, its locks and the chain records are static state of
 * ResPool, LoadDataPool and MassLoader, so an earlier request in a test affects a later one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "platform/engine/text_asset.h"
#include "runtime/assets/asset_loader.h"
#include "runtime/assets/asset_vo.h"
#include "runtime/assets/load_data_pool.h"
#include "runtime/assets/loader_config_manager.h"
#include "runtime/assets/loader_util.h"
#include "runtime/assets/mass_loader.h"
#include "runtime/assets/res_pool.h"
#include "runtime/entry/game_seams.h"
#include "tests/runtime/support/asset_fixture.h"

namespace kova::testing {
namespace {

using Names = std::vector<std::string>;

class MassLoaderTest : public AssetFixture {
 protected:
  // A synchronous request whose handle (or error) is kept.
  void LoadSync(const std::string& url, AssetVOPtr* got, bool* failed = nullptr, std::int32_t level = 100) {
    // Both callbacks write through the caller's pointers, which is fine for a synchronous request
    // because they run before Load returns. A failure leaves *got as it was, so callers pass a
    // null handle and test it afterwards.
    MassLoader::Load(url, ResType::UI, level, [got](const AssetVOPtr& vo) { *got = vo; }, LoadType::Sync,
                     [failed] { if (failed) *failed = true; });
  }
};

TEST_F(MassLoaderTest, AChainLoadsEveryDeepDependencyFirstAndTheRequestLast) {
  struct Case {
    const char* depends;
    Names order;
  };
  // In the first case "a" lists b before c, yet c loads first because b needs it, and it loads
  // once although two bundles name it. In the second, d is shared by b and c in the same way. In
  // the third, "a" has no manifest entry and so loads alone.
  const Case cases[] = {
      {R"({"a.ab": ["b.ab", "c.ab"], "b.ab": ["c.ab"]})", {"c.ab", "b.ab", "a.ab"}},
      {R"({"a.ab": ["b.ab", "c.ab"], "b.ab": ["d.ab"], "c.ab": ["d.ab"]})", {"d.ab", "b.ab", "c.ab", "a.ab"}},
      {R"({"other.ab": ["b.ab"]})", {"a.ab"}},
  };
  for (const char* name : {"a", "b", "c", "d"}) PackText(name);
  for (const Case& c : cases) {
    // Each case asks for the same "a". A handle left in the cache would answer the request without
    // a load, and loads_ would come out short. The packed files themselves serve all three cases.
    ResPool::Destroy();
    LoaderConfigManager::Reset();
    loads_.clear();
    ReadManifests(c.depends);
    RecordLoads();
    AssetVOPtr got;
    LoadSync("a", &got);
    EXPECT_EQ(loads_, c.order) << c.depends;
    ASSERT_NE(got, nullptr) << c.depends;
    EXPECT_EQ(got->url(), "a.ab");
    // The chain is over: none of its names stays locked.
    for (const auto& name : c.order) EXPECT_FALSE(ResPool::IsAssetLock(name)) << name;
    // The chain's record must be given back too, or the count would grow from case to case.
    EXPECT_EQ(LoadDataPool::LiveChainCount(), 0);
  }
}

// Recording starts before both requests, so the single "b.ab" in loads_ comes from the first one,
// and the chain of "a" adds just its own name. b was asked for directly, and its later use as a
// dependency leaves beDepend false.
TEST_F(MassLoaderTest, AChainWhoseDependencyIsCachedLoadsOnlyTheRest) {
  PackText("a");
  PackText("b");
  ReadManifests(R"({"a.ab": ["b.ab"]})");
  RecordLoads();
  AssetVOPtr b, a;
  LoadSync("b", &b);
  LoadSync("a", &a);
  EXPECT_EQ(loads_, (Names{"b.ab", "a.ab"}));
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(b->beDepend == false);
}

// The second request arrives while the first load is in flight and joins it. Callbacks run in the
// order of the requests, and both receive the same handle. The name recorded is the lower-case
// bundle name: "UI/Shared" becomes "ui/shared.ab".
TEST_F(MassLoaderTest, TwoRequestsForOneBundleShareOneLoadAndOneHandle) {
  PackText("UI/Shared");
  RecordLoads();
  Names calls;
  AssetVOPtr first, second;
  MassLoader::Load("UI/Shared", ResType::UI, 100, [&](const AssetVOPtr& vo) { calls.push_back("first"); first = vo; },
                   LoadType::Async, nullptr);
  MassLoader::Load("UI/Shared", ResType::UI, 100, [&](const AssetVOPtr& vo) { calls.push_back("second"); second = vo; },
                   LoadType::Async, nullptr);
  // With nothing cached, an asynchronous request does not call back from inside Load, even for the
  // first caller.
  EXPECT_TRUE(calls.empty());
  ASSERT_TRUE(StepUntilDone([&] { return calls.size() == 2; }));
  EXPECT_EQ(loads_, (Names{"ui/shared.ab"}));
  EXPECT_EQ(calls, (Names{"first", "second"}));
  EXPECT_EQ(first, second);
  EXPECT_EQ(MassLoader::inloadCount(), 0);
}

TEST_F(MassLoaderTest, ACachedBundleCallsBackBeforeLoadReturnsAndUnguarded) {
  PackText("UI/Cached");
  AssetVOPtr cached;
  LoadSync("UI/Cached", &cached);
  ASSERT_NE(cached, nullptr);
  // Recording begins after the first load, so an empty loads_ below shows that the second request
  // was answered from the cache.
  RecordLoads();
  AssetVOPtr again;
  MassLoader::Load("UI/Cached", ResType::UI, 100, [&](const AssetVOPtr& vo) { again = vo; }, LoadType::Async, nullptr);
  EXPECT_EQ(again, cached);
  EXPECT_TRUE(loads_.empty());
  EXPECT_EQ(MassLoader::waitCount(), 0);
  EXPECT_EQ(cached->refCount(), 0);  // requesters take their references through the handle
  // A cached answer is called straight from Load, so its exception reaches whoever made the
  // request. A callback that had to wait is guarded instead, as the next test shows.
  EXPECT_THROW(MassLoader::Load("UI/Cached", ResType::UI, 100, [](const AssetVOPtr&) { throw std::runtime_error("x"); },
                                LoadType::Async, nullptr),
               std::runtime_error);
}

// Waiting callbacks run in request order, so once secondRan is set the throwing one has already
// had its turn.
TEST_F(MassLoaderTest, AQueuedCallbackThatThrowsIsLoggedAndTheOthersStillRun) {
  PackText("UI/Guarded");
  bool secondRan = false;
  MassLoader::Load("UI/Guarded", ResType::UI, 100, [](const AssetVOPtr&) { throw std::runtime_error("boom"); },
                   LoadType::Async, nullptr);
  MassLoader::Load("UI/Guarded", ResType::UI, 100, [&](const AssetVOPtr&) { secondRan = true; }, LoadType::Async,
                   nullptr);
  ASSERT_TRUE(StepUntilDone([&] { return secondRan; }));
  EXPECT_TRUE(Logged("[Error]", "LoadCallBack Exception:boom"));
}

TEST_F(MassLoaderTest, LevelsOrderTheNextStepsOfChainsAdvancedTogether) {
  for (const char* name : {"x", "p100", "p80", "p0"}) PackText(name);
  // All three bundles need x, so their chains become ready for the next step together, and the
  // level alone has to decide between them.
  ReadManifests(R"({"p100.ab": ["x.ab"], "p80.ab": ["x.ab"], "p0.ab": ["x.ab"]})");
  RecordLoads();
  int done = 0;
  // The requests go out from the highest level to the lowest, and the expected order is the
  // reverse: the smaller number loads first, 0 before 80 before 100. Request order could not give
  // that result by chance.
  for (auto [url, level] : {std::pair{"p100", 100}, std::pair{"p80", 80}, std::pair{"p0", 0}}) {
    MassLoader::Load(url, ResType::UI, level, [&](const AssetVOPtr&) { ++done; }, LoadType::Async, nullptr);
  }
  EXPECT_EQ(loads_, (Names{"x.ab"}));  // the other two chains wait for the load in flight
  ASSERT_TRUE(StepUntilDone([&] { return done == 3; }));
  EXPECT_EQ(loads_, (Names{"x.ab", "p0.ab", "p80.ab", "p100.ab"}));
}

TEST_F(MassLoaderTest, ABatchReportsProgressAfterEachEntryAndCompletesOnce) {
  for (const char* name : {"b1", "b2", "b3"}) PackText(name);
  std::vector<std::pair<int, int>> progress;
  int completed = 0;
  AssetLoader::DoBatchLoad({"b1", "b2", "b3"}, [&] { ++completed; },
                           [&](std::int32_t cur, std::int32_t num) { progress.emplace_back(cur, num); }, true);
  ASSERT_TRUE(StepUntilDone([&] { return completed == 1; }));
  // Spare frames give a second completion the chance to show up before the count is checked again.
  StepFrames(3);
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(ResPool::GetAssetVO("b2")->resType(), ResType::BATCH);
}

// No frame is run here, so completion has to come from inside DoBatchLoad. A null progress
// callback is accepted.
TEST_F(MassLoaderTest, AnEmptyBatchCompletesAtOnce) {
  int completed = 0;
  AssetLoader::DoBatchLoad({}, [&] { ++completed; }, nullptr, true);
  EXPECT_EQ(completed, 1);
}

// "absent" has no file of its own, while "needsmissing" has one but depends on a bundle that does
// not exist. Both still advance the counter, otherwise the batch would stop short of 3 of 3 and
// never complete.
TEST_F(MassLoaderTest, ABatchEntryThatFailsCountsAsFinished) {
  PackText("ok");
  PackText("needsmissing");
  ReadManifests(R"({"needsmissing.ab": ["missing.ab"]})");
  std::vector<std::pair<int, int>> progress;
  int completed = 0;
  AssetLoader::DoBatchLoad({"ok", "absent", "needsmissing"}, [&] { ++completed; },
                           [&](std::int32_t cur, std::int32_t num) { progress.emplace_back(cur, num); }, true);
  ASSERT_TRUE(StepUntilDone([&] { return completed == 1; }));
  EXPECT_EQ(progress.size(), 3u);
  EXPECT_EQ(progress.back(), (std::pair<int, int>{3, 3}));
  // The chain breaks at its dependency, before the bundle itself is loaded, so there is no handle
  // for it.
  EXPECT_FALSE(ResPool::HasAsset("needsmissing"));
}

TEST_F(MassLoaderTest, BadBundlesGetTheErrorCallbackAndTheRestGoesOn) {
  PackText("good");
  std::filesystem::create_directories(Shipped() / "ui");
  std::ofstream(Shipped() / "ui" / "notazip.ab") << "not a zip archive";
  struct Case {
    const char* url;
    const char* line;  // a part of the line logged
    const char* level;
  };
  // The first two names are well formed and fail while loading, one for want of a file and one
  // because its content is no archive; these are logged as warnings. The last two are refused for
  // the name itself and logged as errors.
  const Case cases[] = {
      {"UI/Missing", "ab加载失败：", "[Warning]"},
      {"UI/NotAZip", "ab加载失败：", "[Warning]"},
      {"../outside", "资源名非法", "[Error]"},
      {"/abs/olute", "资源名非法", "[Error]"},
  };
  for (const Case& c : cases) {
    AssetVOPtr got;
    bool failed = false;
    LoadSync(c.url, &got, &failed);
    EXPECT_TRUE(failed) << c.url;
    EXPECT_EQ(got, nullptr) << c.url;
    EXPECT_TRUE(Logged(c.level, c.line)) << c.url;
    // Locks are kept under the bundle name, so the requested url is converted before asking.
    EXPECT_FALSE(ResPool::IsAssetLock(LoaderUtil::GetABName(c.url))) << c.url;
  }
  AssetVOPtr good;
  LoadSync("good", &good);
  EXPECT_NE(good, nullptr);
}

TEST_F(MassLoaderTest, AFailedDependencyUnlocksAndReleasesTheChainAndTellsTheRequester) {
  PackText("top");
  PackText("mid");
  ReadManifests(R"({"top.ab": ["mid.ab", "gone.ab"], "mid.ab": []})");
  RecordLoads();
  AssetVOPtr got;
  int failures = 0;
  MassLoader::Load("top", ResType::UI, 100, [&](const AssetVOPtr& vo) { got = vo; }, LoadType::Sync,
                   [&] { ++failures; });
  // loads_ counts attempts, which is why "gone.ab" appears without having a file. "top.ab" is
  // missing from it because the chain ended one step earlier.
  EXPECT_EQ(loads_, (Names{"mid.ab", "gone.ab"}));
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(got, nullptr);
  for (const char* name : {"top.ab", "mid.ab", "gone.ab"}) EXPECT_FALSE(ResPool::IsAssetLock(name)) << name;
  EXPECT_EQ(LoadDataPool::LiveChainCount(), 0);
  EXPECT_TRUE(ResPool::HasAsset("mid"));  // what loaded stays cached, released by its clock
}

TEST_F(MassLoaderTest, AnAsynchronousLoadFinishedAfterAReloadIsCachedButCallsNothing) {
  PackText("UI/Late");
  std::int32_t version = 1;
  // The seam reads the local by reference, so raising the variable after the request changes the
  // version the loader sees when the load finishes.
  GameSeams::luaVersion = [&version] { return version; };
  bool called = false, failed = false;
  MassLoader::Load("UI/Late", ResType::UI, 100, [&](const AssetVOPtr&) { called = true; }, LoadType::Async,
                   [&] { failed = true; });
  version = 2;  // a script reload
  ASSERT_TRUE(StepUntilDone([] { return ResPool::HasAsset("UI/Late"); }));
  // The bundle is already cached at this point; the extra frames leave room for a late callback,
  // of success or of error, to betray itself.
  StepFrames(2);
  EXPECT_FALSE(called);
  EXPECT_FALSE(failed);
  EXPECT_TRUE(Logged("[Warning]", "ab加载版本不同，忽略回调："));
}

TEST_F(MassLoaderTest, DisposeDropsWaitingRecordsAndTheirChains) {
  for (const char* name : {"x", "y"}) PackText(name);
  ReadManifests(R"({"y.ab": ["x.ab"]})");
  bool called = false;
  MassLoader::Load("y", ResType::UI, 100, [&](const AssetVOPtr&) { called = true; }, LoadType::Async, nullptr);
  EXPECT_EQ(LoadDataPool::LiveChainCount(), 1);
  // The load of x has already begun and is not recalled: it still finishes and is cached below.
  // What Dispose drops is the waiting record, so y is not asked for afterwards.
  MassLoader::Dispose();
  EXPECT_EQ(LoadDataPool::LiveChainCount(), 0);
  EXPECT_EQ(MassLoader::inloadCount(), 0);
  ASSERT_TRUE(StepUntilDone([] { return ResPool::HasAsset("x"); }));
  StepFrames(3);
  EXPECT_FALSE(called);  // the chain's next step went with it
}

TEST_F(MassLoaderTest, TheToolkitHooksHandItemsWhoseCallsCountReferences) {
  PackTemplate("UI/Prefabs/Panel");
  ItemVoPtr item;
  AssetLoader::KovaUILoaderPrefab("UI/Prefabs/Panel", [&](const ItemVoPtr& got) { item = got; });
  ASSERT_TRUE(StepUntilDone([&] { return item != nullptr; }));
  AssetVOPtr vo = ResPool::GetAssetVO("UI/Prefabs/Panel");
  EXPECT_EQ(item->abName, "ui/prefabs/panel.ab");
  EXPECT_EQ(vo->refCount(), 0);
  auto* prefab = dynamic_cast<platform::GameObject*>(item->getObject());
  ASSERT_NE(prefab, nullptr);
  EXPECT_EQ(prefab->name(), "Panel");
  EXPECT_FALSE(prefab->activeInHierarchy());
  auto* instance = dynamic_cast<platform::GameObject*>(item->getInstance());
  ASSERT_NE(instance, nullptr);
  EXPECT_TRUE(instance->activeInHierarchy());
  // Handing over the item took no reference. getObject and getInstance have now raised the count
  // from 0 to 2, and the two releases below must bring it back to 0.
  EXPECT_EQ(vo->refCount(), 2);
  item->onRelease();
  ResPool::ReleaseObj(instance);
  EXPECT_EQ(vo->refCount(), 0);
  // Once the handle is destroyed and recycled, the old item answers nothing.
  vo->Destroy();
  EXPECT_EQ(item->getObject(), nullptr);
}

}  // namespace
}  // namespace kova::testing
