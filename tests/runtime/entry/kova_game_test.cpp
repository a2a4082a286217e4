/*
 * Runs the game's entry component from creation to teardown with its outside calls replaced by
 * recorders. SetUp points each seam at a lambda that appends to a list, so a test can compare
 * whole sequences instead of single effects. Start-up is asynchronous after its first calls: the
 * tests step frames until the script engine is asked to start, which luaRoot_ signals. Destroying
 * the launcher object then runs the teardown, whose order is compared as one list.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/boot_services.h"
#include "foundation/callback.h"
#include "foundation/loop_manager.h"
#include "platform/app/input.h"
#include "platform/reflection/components_by_name.h"
#include "runtime/assets/res_pool.h"
#include "runtime/entry/entry_components.h"
#include "runtime/entry/game_seams.h"
#include "runtime/entry/kova_game.h"
#include "runtime/entry/lose_const.h"
#include "tests/runtime/support/asset_fixture.h"
#include "uikit/agent/kova_ui_agent.h"

namespace kova::testing {
namespace {

using platform::GameObject;
using Names = std::vector<std::string>;

// Every seam the entry calls, recorded in call order.
class KovaGameTest : public AssetFixture {
 protected:
  void SetUp() override {
    AssetFixture::SetUp();
    // Builds a recorder for a seam without arguments. The name is captured by value because the
    // returned lambda is called long after this call has ended.
    auto record = [this](std::string name) { return [this, name] { calls_.push_back(name); }; };
    GameSeams::markMainThread = record("markMainThread");
    GameSeams::initModelRuntime = record("initModelRuntime");
    GameSeams::setSendLoseDic = [this](const LoseConst::Table& table) {
      calls_.push_back("setSendLoseDic");
      tableRows_ = table.size();
    };
    BootServices::SetSendLose([this](const std::string& step, const std::optional<platform::Json>&,
                                     const std::string& type) { steps_.push_back(step + " " + type); });
    GameSeams::showLoadingCenterText = [this](const std::string& text) { centreTexts_.push_back(text); };
    GameSeams::showLoadingProgress = [this](float value, const std::string&, float) {
      // Kept as a whole percentage, so a bar value of 0.9 is recorded as "progress 90".
      calls_.push_back("progress " + std::to_string(static_cast<int>(value * 100)));
    };
    GameSeams::initEngine = [this](GameObject* root) {
      calls_.push_back("initEngine");
      // Set by the last step of the start-up chain; while it is null, the chain is still running.
      luaRoot_ = root;
    };
    GameSeams::doDispatcher = [this](const std::string& name, const platform::Value& arg) {
      events_.push_back(name + " " + arg.ToText());
    };
    GameSeams::doBackPress = record("backPress");
    GameSeams::doNetClose = record("netClose");
    // The teardown's steps; the socket's notes whether the frame loop was already empty.
    GameSeams::releaseModelRuntime = record("releaseModelRuntime");
    GameSeams::disposeFirstRes = record("FirstResManager.Dispose");
    GameSeams::destroySdkInterface = record("SDKInterface.DestroyInstance");
    // Runs one loop pass at the moment the connection is destroyed. A callback still registered by
    // the test would raise loopTicks_ above 0, so the recorded text tells whether the loop had
    // been cleared before this step.
    GameSeams::destroyKovaConnection = [this] {
      loopTicks_ = 0;
      LoopManager::Loop();
      calls_.push_back(loopTicks_ == 0 ? "KovaConnection (loop empty)" : "KovaConnection (loop running)");
    };
    GameSeams::destroyUpdateManager = record("UpdateManager");
    GameSeams::destroySystemAlert = record("SystemAlert");
    GameSeams::destroyApkLoading = record("ApkLoading");
    GameSeams::stopSendLoseToServer = record("SendLoseToServer.Stop");
    GameSeams::destroyLuaEngine = record("LuaEngine.DestroyClient");
    GameSeams::disposeGlobalData = record("GlobalDataManager.Dispose");
    // Start-up empties the download folder, so it must lie inside the fixture's own directory.
    SystemConfig::SetDownPath((root_ / "data" / "patch").string());
    PackText("UI/Preloaded");
    WriteJson("depends.json", "{}");
    WriteJson("alias.json", "[]");
    WriteJson("preload.json", R"({"ui": ["UI/Preloaded"]})");
  }
  void TearDown() override {
    // Start-up puts its own functions into the toolkit's static hooks. Empty ones replace them
    // here, so that nothing of this game is called in a later test.
    KovaUIAgent::InitLoadProxy({}, {});
    KovaUIAgent::SetLoadShaderFun({});
    KovaUIAgent::SetLogInfo({});
    KovaUIAgent::SetDisposeFun({});
    KovaUIAgent::SetPlaySoundFun({});
    BootServices::Reset();
    AssetFixture::TearDown();
  }
  // Adds the component by its registered name, as a prefab would. The first seam calls happen
  // inside AddComponent, so calls_ is already filled when this returns; the rest of the chain
  // needs frames.
  KovaGame* StartGame() {
    boot_ = GameObject::Create("Launcher");
    auto* game = static_cast<KovaGame*>(platform::AddComponent(*boot_, "Assets.Script.KovaGame"));
    return game;
  }
  Names calls_, steps_, centreTexts_, events_;
  std::size_t tableRows_ = 0;
  GameObject* luaRoot_ = nullptr;
  GameObject* boot_ = nullptr;
  int loopTicks_ = 0;
};

TEST_F(KovaGameTest, TheStartUpChainRunsOnCompletionsUpToLua) {
  std::filesystem::create_directories(root_ / "data" / "patch" / "old");
  std::ofstream(root_ / "data" / "patch" / "old" / "file") << "stale";
  KovaGame* game = StartGame();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(KovaGame::instance(), game);
  EXPECT_EQ(calls_, (Names{"markMainThread", "initModelRuntime", "setSendLoseDic"}));
  EXPECT_EQ(tableRows_, 46u);
  ASSERT_TRUE(StepUntilDone([&] { return luaRoot_ != nullptr; }));
  EXPECT_EQ(luaRoot_, boot_);
  EXPECT_EQ(steps_, (Names{"20101 loseCode", "20102 loseCode"}));
  EXPECT_EQ(centreTexts_, (Names{"启动中(此过程不消耗流量)"}));
  EXPECT_EQ(calls_.back(), "initEngine");
  // The bar stands at 90 percent when the scripts take over; nothing else is recorded between the
  // two.
  EXPECT_EQ(calls_[calls_.size() - 2], "progress 90");
  EXPECT_EQ(ResPool::GetAssetVO("UI/Preloaded")->resType(), ResType::BATCH);
  // The download folder was emptied and made again.
  EXPECT_TRUE(std::filesystem::is_directory(root_ / "data" / "patch"));
  EXPECT_FALSE(std::filesystem::exists(root_ / "data" / "patch" / "old"));
  // The toolkit now loads through the pipeline.
  ItemVoPtr item;
  KovaUIAgent::LoadUIPrefab("UI/Preloaded", [&](const ItemVoPtr& got) { item = got; });
  ASSERT_NE(item, nullptr);  // cached: at once
  EXPECT_EQ(item->abName, "ui/preloaded.ab");
  KovaUIAgent::PlaySound("click");
  EXPECT_EQ(events_, (Names{"PLAY_KOVA_UI_AUDIO click"}));
}

TEST_F(KovaGameTest, ALanguageSettingKeepsTheCentreTextAndAnEmptyPreloadListStillStartsLua) {
  SystemConfig::Init(R"({"DebugMode": true, "Lang": "chinese_s"})");
  // The configuration has just been initialised from new text, so the bundle switch and the paths
  // are set again to keep the loads inside the fixture's folders.
  SystemConfig::SetIsResFromAB(true);
  SystemConfig::SetResPathPackIn(Shipped().string());
  SystemConfig::SetJsonPathPackIn(ShippedJson().string());
  SystemConfig::SetJsonPathPackOut(DownloadedJson().string());
  WriteJson("preload.json", "{}");
  StartGame();
  ASSERT_TRUE(StepUntilDone([&] { return luaRoot_ != nullptr; }));
  EXPECT_TRUE(centreTexts_.empty());
}

TEST_F(KovaGameTest, PauseResumeAndTheBackKeyReachTheScripts) {
  StartGame();
  StepFrames();
  engine_->Pause(true);
  EXPECT_FALSE(KovaGame::homeResume());
  engine_->Pause(false);
  EXPECT_TRUE(KovaGame::homeResume());
  EXPECT_EQ(events_, (Names{"ON_APPLICATION_PAUSE True", "ON_APPLICATION_PAUSE False"}));
  // Drops the start-up calls, so the count below covers the key press alone.
  calls_.clear();
  platform::Input::PressKey(platform::KeyCode::Escape);
  StepFrames(3);  // held down: one press, on the frame it went down
  platform::Input::ReleaseKey(platform::KeyCode::Escape);
  StepFrames();
  EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "backPress"), 1);
}

TEST_F(KovaGameTest, TheTeardownRunsInItsFixedOrder) {
  StartGame();
  ASSERT_TRUE(StepUntilDone([&] { return luaRoot_ != nullptr; }));
  // The probe counts loop passes. It is run once before the teardown, so it is known to the loop
  // by then, and the connection's recorder can notice if it is still there.
  LoopManager::AddToFrame(Key("probe"), MakeCallback("Test", "Probe", std::function<void()>([this] { ++loopTicks_; })));
  LoopManager::Loop();
  calls_.clear();
  // Destroys the object within the call, so the whole teardown is recorded by the next line
  // without stepping a frame.
  GameObject::DestroyImmediate(boot_);
  EXPECT_EQ(KovaGame::instance(), nullptr);
  EXPECT_EQ(calls_, (Names{"releaseModelRuntime", "FirstResManager.Dispose", "SDKInterface.DestroyInstance",
                           "KovaConnection (loop empty)", "UpdateManager", "SystemAlert", "ApkLoading",
                           "SendLoseToServer.Stop", "LuaEngine.DestroyClient", "GlobalDataManager.Dispose"}));
  EXPECT_FALSE(ResPool::HasAsset("UI/Preloaded"));
}

TEST_F(KovaGameTest, AFailureToEmptyTheDownloadFolderIsReportedAndStartUpGoesOn) {
  // A plain file takes the place of the parent folder, so no directory can be made below it and
  // this step of start-up has to fail.
  std::ofstream(root_ / "data" / "blocker") << "a file where a folder should be";
  SystemConfig::SetDownPath((root_ / "data" / "blocker" / "patch").string());
  StartGame();
  ASSERT_TRUE(StepUntilDone([&] { return luaRoot_ != nullptr; }));
  // The manifests are plain files here: their completion (20102) comes before step 6.
  EXPECT_EQ(steps_, (Names{"20101 loseCode", "20102 loseCode", "20104 loseCode"}));
  EXPECT_TRUE(Logged("[Error]", "删除旧资源出错"));
}

// The options are read from template fields: view type 4 is an item render, whose autoLoad of true
// is turned off, while type 3 is a PopupPanel and keeps its own false. The trigger sends the data
// it was given earlier as the argument of its click event.
TEST_F(KovaGameTest, TemplateViewOptionsAndSceneTriggers) {
  auto* source = platform::Template::Parse(R"({"name": "Views", "children": [
      {"name": "Render", "components": [{"type": "Assets.Script.ModuleCreateOptions",
                                         "fields": {"viewType": 4, "autoLoad": true}}]},
      {"name": "Panel", "components": [{"type": "Assets.Script.ModuleCreateOptions",
                                        "fields": {"viewType": 3, "autoLoad": false}}]},
      {"name": "Trigger", "components": [{"type": "Assets.Script.SceneTrigger"}]}]})",
                                           "views");
  GameObject* views = platform::Instantiate(*source);
  auto options = [&](const char* name) {
    return GameObject::Find(name)->GetComponent<ModuleCreateOptions>();
  };
  EXPECT_FALSE(options("Render")->autoLoad);  // an item render never loads itself
  EXPECT_FALSE(options("Panel")->autoLoad);
  EXPECT_EQ(options("Panel")->viewType, ViewType::PopupPanel);
  auto* trigger = GameObject::Find("Trigger")->GetComponent<SceneTrigger>();
  trigger->SetData(platform::Value("npc-7"));
  platform::PointerEventData click(nullptr);
  trigger->OnPointerClick(click);
  EXPECT_EQ(events_, (Names{"ON_SCENE_TRIGGER_CLICK npc-7"}));
  ASSERT_NE(views, nullptr);
}

// Filling the table twice must still leave 46 rows, so a repeated start does not fail or double
// them. A code outside the table throws instead of giving an empty name, so callers must pass a
// listed one.
TEST_F(KovaGameTest, TheStepTableNamesTheGamesCodesAndRefusesOthers) {
  LoseConst::InitLoseConst();
  LoseConst::InitLoseConst();
  EXPECT_EQ(LoseConst::loseConstDic().size(), 46u);
  EXPECT_EQ(LoseConst::GetStepNameByStep("20101"), "启动KOvaGame初始化加载");
  EXPECT_EQ(LoseConst::GetStepNameByStep("32002"), "4g环境判断后，进入地图准备");
  EXPECT_THROW(LoseConst::GetStepNameByStep("20308"), platform::KeyNotFoundException);
}

}  // namespace
}  // namespace kova::testing
