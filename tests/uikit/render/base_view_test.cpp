/*
 * Exercises BaseView, which obtains a scene object and shows data in it. A view bound to a script
 * table leaves loading, data and visibility to the table's functions, while an unbound one asks
 * the host for its template, places the instance under its parent and then runs InitUI and OnGUI.
 * Data may come before the object, and the answer to a load may come inside the call, in a later
 * frame, or after the view is destroyed or gone. The tests cover each of these orders.
 */
#include "uikit/render/base_view.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/uikit/render/render_lua_fixture.h"
#include "uikit/agent/kova_ui_agent.h"

namespace kova {
namespace {

using platform::GameObject;
using platform::LuaTable;
using platform::Value;

class BaseViewTest : public testing::RenderLuaFixture {
 protected:
  void SetUp() override {
    RenderLuaFixture::SetUp();
    // The table is listed in `alive`, which holds it only weakly, so it can be collected once the
    // global and the C++ view let go. The log function looks up the global `calls` on each call
    // and so keeps working after TakeCalls replaces that table.
    Run(R"(
      local function log(s) calls[#calls + 1] = s end
      BagView = {__cname = "BagView"}
      alive[1] = BagView
      function BagView.loadPrefab(self, name) self.isLoadingPrefab = true; log("load:" .. name) end
      function BagView.setObj(self, obj) self.myObj = obj; log("setObj:" .. obj.name) end
      function BagView.setData(self, data) log("setData:" .. tostring(data.n)) end
      function BagView.setActive(self, v) log("setActive:" .. tostring(v)) end
      function BagView.release(self) log("release") end
    )");
    host().AddPrefab("ui/page", testing::ToolkitHost::MakePrefab("Page"));
  }
};

// A view that loads its own template.
class PageView : public BaseView {
 public:
  int inits = 0;
  int shown = 0;
  using BaseView::LoadComplete;

 protected:
  void InitUI() override { ++inits; }
  void OnGUI(const Value&) override { ++shown; }
};

TEST_F(BaseViewTest, AScriptViewIsDrivenThroughItsTableAndReleasedOnDestroy) {
  GameObject* page = MakeRect("Page", canvas->transform())->gameObject();
  BaseView view;
  view.BindLuaView(Eval<LuaTable>("BagView"));
  // From here on the view's own reference is what keeps the table alive.
  Run("BagView = nil");
  EXPECT_EQ(view.LuaViewName(), "BagView");
  EXPECT_FALSE(view.IsLoadingPrefab());
  view.LoadPrefab("ui/bag");
  // The script's loadPrefab set isLoadingPrefab on its table, and the view reports that field.
  EXPECT_TRUE(view.IsLoadingPrefab());
  view.SetData(Eval<Value>("{n = 2}"));
  view.SetMyObj(page);
  EXPECT_EQ(view.MyObj(), page);
  view.SetActive(true);
  // setData appears twice. A script view receives its data at once, even without an object, and
  // again right after setObj, so that the new object can show it.
  EXPECT_EQ(TakeCalls(), "load:ui/bag setData:2 setObj:Page setData:2 setActive:true");
  EXPECT_TRUE(host().loads().empty()) << "a script view loads through its own function";

  view.OnDestroy();
  EXPECT_EQ(TakeCalls(), "release");
  EXPECT_FALSE(view.HoldsScriptReferences());
  Run("alive[1].myObj = nil");
  EXPECT_EQ(AliveAfterCollection(), 0);
}

TEST_F(BaseViewTest, AViewTableNeedsItsName) {
  BaseView view;
  EXPECT_THROW(view.BindLuaView(Eval<LuaTable>("{setObj = function() end}")), platform::InvalidOperationException);
  EXPECT_FALSE(view.HoldsScriptReferences());
  // Only the presence of __cname is required here: the number 12 is accepted and turned into text.
  view.BindLuaView(Eval<LuaTable>("{__cname = 12}"));
  EXPECT_EQ(view.LuaViewName(), "12");
  EXPECT_EQ(view.MyObj(), nullptr);
  view.OnDestroy();
}

TEST_F(BaseViewTest, AnUnboundViewLoadsItsTemplateUnderItsParent) {
  // The host answers either inside LoadPrefab or when DeliverPending is called. Both ways must end
  // in the same state, so the same checks run for each.
  for (auto answer : {testing::ToolkitHost::Answer::InsideCall, testing::ToolkitHost::Answer::LaterFrame}) {
    host().SetAnswer(answer);
    platform::Transform* parent = MakeRect("Parent", canvas->transform())->transform();
    PageView view;
    view.SetParentTransfrom(parent);
    view.SetData(Value(1));  // no object yet: nothing shown
    view.LoadPrefab("ui/page");
    if (answer == testing::ToolkitHost::Answer::LaterFrame) {
      EXPECT_TRUE(view.IsLoadingPrefab());
      host().DeliverPending();
    }
    EXPECT_FALSE(view.IsLoadingPrefab());
    ASSERT_NE(view.MyObj(), nullptr);
    EXPECT_EQ(view.MyObj()->transform()->parent(), parent);
    EXPECT_EQ(view.MyObj()->transform()->localScale(), platform::Vector3(1, 1, 1));
    EXPECT_EQ(view.inits, 1);
    EXPECT_EQ(view.shown, 1) << "data set before the object arrived is shown once it does";
    EXPECT_EQ(host().references("ui/page"), 1) << "the instance carries its reference";
    view.SetActive(false);
    EXPECT_FALSE(view.MyObj()->activeSelf());
    // Gives back the reference that the instance carries. Otherwise the second round would count 2
    // where it expects 1.
    host().ReleaseInstance(view.MyObj());
    view.OnDestroy();
  }
}

TEST_F(BaseViewTest, AViewDestroyedWhileItsTemplateLoadsDropsTheDelivery) {
  host().SetAnswer(testing::ToolkitHost::Answer::LaterFrame);
  {
    PageView view;
    view.LoadPrefab("ui/page");
    view.OnDestroy();
    EXPECT_FALSE(view.IsLoadingPrefab());
    // The answer arrives after OnDestroy. It must neither set an object nor run InitUI on the
    // finished view.
    host().DeliverPending();
    EXPECT_EQ(view.MyObj(), nullptr);
    EXPECT_EQ(view.inits, 0);
  }
  {
    // The view's memory gone before the answer: nothing is called on it.
    auto view = std::make_unique<PageView>();
    view->LoadPrefab("ui/page");
    view.reset();
    host().DeliverPending();
  }
  // Both dropped deliveries also gave up their hold on the template, so nothing stays loaded for a
  // view that no longer wants it.
  EXPECT_EQ(host().references("ui/page"), 0);
}

TEST_F(BaseViewTest, ATemplateWithoutASceneObjectLeavesTheViewEmpty) {
  PageView view;
  view.LoadPrefab("ui/nobody");  // never answers
  EXPECT_TRUE(view.IsLoadingPrefab());
  auto empty = std::make_shared<ItemVo>();
  // Stands for a load that succeeded but yields no object. The view must stop reporting that it is
  // loading, yet must not build anything.
  empty->getInstance = []() -> platform::Object* { return nullptr; };
  view.LoadComplete(empty);
  EXPECT_FALSE(view.IsLoadingPrefab());
  EXPECT_EQ(view.MyObj(), nullptr);
  EXPECT_EQ(view.inits, 0);
  view.OnDestroy();
}

TEST_F(BaseViewTest, DestroyingLogsTheDataTableInEditorMode) {
  KovaUIAgent::IsEditorMode = true;
  PageView view;
  // The object is handed over directly, without a load. Its name is what the log line ends with.
  view.SetMyObj(MakeRect("Shop", canvas->transform())->gameObject());
  view.SetData(Eval<Value>("{}"));
  view.OnDestroy();
  KovaUIAgent::IsEditorMode = false;
  ASSERT_EQ(host().infoLines.size(), 1u);
  EXPECT_EQ(host().infoLines[0], "BaseView.Destroy:Shop");
}

}  // namespace
}  // namespace kova
