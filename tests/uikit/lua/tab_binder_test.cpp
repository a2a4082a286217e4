// A tabbed screen driven from a script: script pages loading their own templates, the
// check-open hook installed by the script, a shielded tab and real clicks on the tabs.
#include "uikit/lua/tab_binder.h"

#include <gtest/gtest.h>

#include "tests/uikit/tabs/tab_fixture.h"
#include "uikit/lua/agent_binder.h"
#include "uikit/lua/control_binder.h"
#include "uikit/lua/widget_binder.h"

namespace kova {
namespace {

class TabBinderTest : public testing::TabFixture {
 protected:
  void SetUp() override {
    TabFixture::SetUp();
    uikit::BindAgent(L());
    BindWidgets(L());
    BindControls(L());
    BindTabs(L());
    navigation = MakeNavigation(CTabNavigation::BindMode::ByLoad);
    Run("function __give(o) nav = o end");
    state().FindFunction("__give")->Call(navigation);
    Run(R"(
      log = {}
      local function say(s) log[#log + 1] = s end
      local function page(name)
        local view = {__cname = name}
        function view.loadPrefab(self, asset) self.isLoadingPrefab = true; say("load:" .. asset) end
        function view.setActive(self, v) say(name .. ":" .. tostring(v)) end
        function view.setData(self, d) say(name .. ".data=" .. tostring(d)) end
        function view.release(self) say("release:" .. name) end
        return view
      end
      KovaUIAgent.SetCheckOpenFun(KovaUIAgent.CheckOpenFun.New(function(key, tabNav)
        say("ask:" .. key .. ":" .. tostring(rawequal(tabNav, nav)))
        return key ~= "ShopView"
      end))
      nav:AddTabAndView(0, "背包", page("BagView"), "UI/Bag")
      nav:AddTabAndView(1, "商店", page("ShopView"), "UI/Shop")
      nav:AddTabAndView(2, "任务", page("TaskView"), "UI/Task")
      nav:AddSelect(function(i) say("select:" .. i) end)
      nav:AddDoubleSelect(function(i) say("again:" .. i) end)
      nav:SetData(2, 7)
      function take() local s = table.concat(log, " "); log = {}; return s end
    )");
  }
  void TearDown() override {
    Run("KovaUIAgent.SetCheckOpenFun(nil); nav = nil");
    TabFixture::TearDown();
  }

  CTabNavigation* navigation = nullptr;
};

TEST_F(TabBinderTest, ClicksSwitchPagesAndTheScriptsHookRefusesOne) {
  EXPECT_EQ(Eval<std::string>("take()"), "TaskView.data=7");
  Run("nav.SelectIndex = 0");
  EXPECT_EQ(Eval<std::string>("take()"), "ask:BagView:true load:UI/Bag BagView:true select:0");
  StepFrames(1);
  Click(0, TabCentre(1));
  EXPECT_EQ(Eval<std::string>("take()"), "BagView:false ask:ShopView:true select:1");
  EXPECT_EQ(Eval<int>("nav.SelectIndex"), 1);
  Click(0, TabCentre(1));
  EXPECT_EQ(Eval<std::string>("take()"), "again:1");
  Click(0, TabCentre(2));
  // The refused page was never shown; it is told to hide all the same.
  EXPECT_EQ(Eval<std::string>("take()"), "ShopView:false ask:TaskView:true load:UI/Task TaskView:true select:2");
  EXPECT_EQ(Eval<std::string>("nav.tabBars:Get(2).Text"), "任务");
}

TEST_F(TabBinderTest, AShieldedTabFromTheScriptShowsNoPageAndTheDuplicateErrorReachesIt) {
  Run("nav:SetSelect(0, true, true); take()");
  // Shielding a tab that is not selected changes nothing yet.
  Run("nav:ShieldTab(1, true)");
  EXPECT_EQ(Eval<std::string>("take()"), "");
  // No mask template: the shield alone keeps the page from being asked for; the handler runs.
  Run("nav.SelectIndex = 1");
  EXPECT_EQ(Eval<std::string>("take()"), "BagView:false select:1");
  // Lifting it selects again: now the hook is asked (and refuses).
  Run("nav:ShieldTab(1, false)");
  EXPECT_EQ(Eval<std::string>("take()"), "ask:ShopView:true select:1");
  EXPECT_NE(ErrorOf("nav:AddView({__cname = 'X'}, 'UI/X', 1)").find("当前已经存在index为：1的标签,请勿重复添加"),
            std::string::npos);
  EXPECT_EQ(Eval<int>("CTabNavigation.BindMode.ByLoad"), 1);
  // Without an index the page takes the next one.
  Run("nav:AddView({__cname = 'MailView'}, 'UI/Mail')");
  EXPECT_EQ(navigation->PageCount(), 4);
  EXPECT_EQ(navigation->GetView(3, false)->LuaViewName(), "MailView");
  platform::Object::DestroyImmediate(navigation->gameObject());
  EXPECT_EQ(Eval<std::string>("take()"), "release:BagView release:ShopView release:TaskView");
}

}  // namespace
}  // namespace kova
