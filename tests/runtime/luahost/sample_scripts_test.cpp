// The sample game's scripts on the real host: start-up to "Main.main" from loose files and from
// the packed script bundles, its first screen built from a sample bundle's template, a synthetic
// click on its button reaching the script, its list of items scrolled by synthetic drags, and
// the calls the client makes afterwards.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/runtime/luahost/lua_host_fixture.h"
#include "tests/runtime/luahost/sample_ui_host.h"
#include "tests/runtime/luahost/script_bundles.h"

namespace kova::testing {
namespace {

// Runs each test twice, once per script source, and expects the same behaviour from both. SetUp
// packs the sample folder, serves its script bundles and sets up a UI host on the packed output;
// Start then lets the scripts build their screen under UIRoot. The tests drive that screen with
// synthetic events and read the outcome from the components, from script globals through Eval, and
// from the console lines. The path is relative, so the tests must run from the folder that holds
// `sample`.
const std::filesystem::path kSampleBundles = std::filesystem::path("sample") / "bundles";

class SampleScripts : public LuaHostFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    LuaHostFixture::SetUp();
    // The scripts' screen is looked up below this object, so it has to exist before Start.
    platform::GameObject::Create("UIRoot");
    scripts_bundles_.PackAndServe(kSampleBundles, packed_.Path());
    ui_ = std::make_unique<SampleUiHost>(packed_.Path());
    const bool fromBundles = GetParam();
    SystemConfig::SetIsLuaFromAb(fromBundles);
    // Replaces the temporary folder set by the base fixture, so loose files are read straight from
    // the sample's sources.
    if (!fromBundles) SystemConfig::SetLuaFilePathPackIn((kSampleBundles / "lua").string());
  }
  void TearDown() override {
    // The client is destroyed here, while the UI host still exists; the UI host is released after
    // it.
    LuaHostFixture::TearDown();
    ui_.reset();
  }

  // Looks for the instantiated template by its clone name and falls back to the root's first
  // child. Null when there is no UIRoot or nothing has been put under it, so callers assert before
  // using it.
  platform::GameObject* Screen() {
    platform::GameObject* root = platform::GameObject::Find("UIRoot");
    platform::Transform* view = root ? root->transform()->Find("Main(Clone)") : nullptr;
    if (view == nullptr && root && root->transform()->childCount() > 0) view = root->transform()->GetChild(0);
    return view ? view->gameObject() : nullptr;
  }

  platform::testing::TempFolder packed_;
  ScriptBundleSet scripts_bundles_;
  std::unique_ptr<SampleUiHost> ui_;
};

TEST_P(SampleScripts, StartUpReachesMainMainAndShowsTheHomeScreen) {
  Start();
  ASSERT_NE(Engine().currClient(), nullptr);
  EXPECT_TRUE(ConsoleHas("[sample] Main.main")) << "no Main.main line";
  EXPECT_TRUE(ConsoleHas("===> LuaLoadComplete <=="));
  EXPECT_TRUE(Engine().isStartLuaLog());  // a debug build, after load complete
  platform::GameObject* screen = Screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->activeInHierarchy());
  auto* title = screen->transform()->Find("Title")->gameObject()->GetComponent<CLabel>();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Kova 示例游戏");
  EXPECT_NE(screen->transform()->Find("Badge")->gameObject()->GetComponent<CSprite>(), nullptr);
  StepFrames(2);  // the texture asks its loader when it starts
  auto* banner = screen->transform()->Find("Banner")->gameObject()->GetComponent<CTexture>();
  ASSERT_NE(banner, nullptr);
  EXPECT_NE(banner->texture(), nullptr);
  // Keyed by asset path: the banner's texture was asked for exactly once.
  EXPECT_EQ(ui_->loads["UI/MainBg"], 1);
}

TEST_P(SampleScripts, AClickOnTheStartButtonReachesTheScript) {
  Start();
  platform::GameObject* screen = Screen();
  ASSERT_NE(screen, nullptr);
  KovaUIUtil::ApplayClickEvent(screen->transform()->Find("StartButton")->gameObject());
  EXPECT_EQ(Eval("HomeView.clicks"), "1");
  EXPECT_EQ(Eval("Dispatcher.lastEvent"), "HOME_START_CLICKED");
  EXPECT_TRUE(ConsoleHas("[sample] start button clicked (1)"));
}

// The rows' objects of a list, whatever data they show.
std::set<const platform::GameObject*> RowObjects(const CList& list) {
  // A set of addresses ignores order, so two calls compare equal when the same objects are in use,
  // even if the rows have changed places.
  std::set<const platform::GameObject*> rows;
  for (const auto& row : list.DrawingRenders()) rows.insert(row->Render()->gameObject());
  return rows;
}

TEST_P(SampleScripts, SyntheticDragsScrollTheHomeListOverTheSameRows) {
  Start();
  platform::GameObject* screen = Screen();
  ASSERT_NE(screen, nullptr);
  auto* list = screen->transform()->Find("List")->gameObject()->GetComponent<CList>();
  ASSERT_NE(list, nullptr);
  StepFrames(2);
  // The data count is far above the number of row objects, which is what makes reuse observable.
  EXPECT_EQ(list->DataCount(), 300);
  EXPECT_EQ(Eval("HomeView.list.content.gameObject.name"), "Content");  // the scroll rect, bound
  EXPECT_EQ(Eval("HomeView.list.vertical and not HomeView.list.inertia"), "true");
  const std::set<const platform::GameObject*> rows = RowObjects(*list);
  // With a single row or none, the comparison after scrolling would prove little.
  ASSERT_GT(rows.size(), 1u);
  EXPECT_LT(rows.size(), 10u) << "only the rows in view exist";
  auto* events = platform::GameObject::Create("EventSystem")->AddComponent<platform::EventSystem>();
  // The pointer goes from y = 100 to y = 400 in six steps of 50. Five rows per drag over eight
  // drags is about 40 rows, well short of the 300 items, so the end of the list is not reached.
  for (int drag = 0; drag < 8; ++drag) {  // each drag pulls the content up by 300, five rows
    platform::PointerEventData e(events);
    e.SetPosition({320, 100});
    list->OnBeginDrag(e);
    for (int step = 1; step <= 6; ++step) {
      e.SetPosition({320, 100 + 50.0f * static_cast<float>(step)});
      list->OnDrag(e);
      // Gives the list a frame after each move to re-target its rows, as in real dragging.
      StepFrames(1);
    }
    list->OnEndDrag(e);
    StepFrames(2);
  }
  // The bound is 30 rather than the computed 40, leaving room for rows not fully scrolled past.
  EXPECT_GE(list->getStartIndex(), 30);
  EXPECT_EQ(RowObjects(*list), rows) << "the same rows, re-targeted";
  for (const auto& row : list->DrawingRenders()) {
    const int index = row->Render()->Index;
    EXPECT_GE(index, list->getStartIndex());
    // Index counts from zero and the label from one: the row with index 30 must read "物品 31".
    EXPECT_EQ(row->Render()->DefultLabel(), "物品 " + std::to_string(index + 1)) << "row of item " << index;
  }
  // Compares the script side with the C++ side of each row: item ids start at 1, so index 30 must
  // hold id 31. The function returns the first id that does not match, which then shows up in the
  // failure text.
  EXPECT_EQ(Eval("(function() for _, r in ipairs(HomeView.list.LuaItemRenders) do "
                 "if r.data.id ~= r.view.Index + 1 then return r.data.id end end return 'ok' end)()"),
            "ok")
      << "each row's script instance holds the item it shows";
  // Sums how often the row scripts were given an item. More than five per row on average, so over
  // 40 for eight rows, cannot come from the first fill alone.
  EXPECT_GT(std::stoi(Eval("(function() local n = 0 for _, r in ipairs(HomeView.list.LuaItemRenders) do "
                           "n = n + r.shown end return n end)()")),
            static_cast<int>(rows.size()) * 5)
      << "rows were handed new items while scrolling";
}

TEST_P(SampleScripts, TheClientsCallsReachTheSampleScripts) {
  Start();
  Engine().DoNetRecieveHb(1700000000u);
  EXPECT_EQ(Eval("Net.heartbeats"), "1");
  // The heartbeat's time also reaches the client's own clock, not just the script's counter.
  EXPECT_EQ(GlobalDataManager::GetServerTime(), 1700000000);
  Engine().DoSdkCallback(R"({"code":0})");
  EXPECT_EQ(Eval("#SDKCallback.results"), "1");
  Engine().DoBackPress();
  Engine().DoDispatcher("ON_APPLICATION_PAUSE", platform::Value(true));
  EXPECT_EQ(Eval("Dispatcher.lastEvent"), "ON_APPLICATION_PAUSE");
  GLog::Info("a line for the console");
  // The forwarded line waits in the main-thread queue, so the loop must run before the script's
  // list is read.
  LoopManager::Loop();
  EXPECT_NE(Eval("DebugMgr.lines[#DebugMgr.lines]").find("a line for the console"), std::string::npos);
  EXPECT_NE(Engine().currClient()->GetLuaTraceback().find("stack traceback"), std::string::npos);
  Engine().DoNetClose();
  EXPECT_EQ(Eval("Net.closed"), "true");
  // Comes last, since Eval needs a live client; the quit line is therefore checked in the console.
  Engine().DestroyClient(true, nullptr);
  EXPECT_TRUE(ConsoleHas("[sample] OnApplicationQuit"));
}

// Bool() yields false and then true, which the name function turns into LooseFiles and
// ScriptBundles.
INSTANTIATE_TEST_SUITE_P(Sources, SampleScripts, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ScriptBundles" : "LooseFiles"; });

}  // namespace
}  // namespace kova::testing
