// The controls driven from a script: a button's handlers and state, a check box's chain, a
// toggle's state and a panel's order, with real clicks on the screen.
#include "uikit/lua/control_binder.h"

#include <gtest/gtest.h>

#include "tests/uikit/support/toolkit_lua_fixture.h"
#include "uikit/controls/c_button.h"
#include "uikit/controls/c_check_box.h"
#include "uikit/controls/c_panel.h"
#include "uikit/lua/widget_binder.h"

namespace kova {
namespace {

class ControlBinderTest : public testing::ToolkitLuaFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first because the binders need its Lua state, and both binders run
    // before a test's script uses the types they register.
    ToolkitLuaFixture::SetUp();
    BindWidgets(L());
    BindControls(L());
    canvas = MakeCanvas();
  }
  template <class T>
  void Give(const char* name, T* object) {
    // Run takes only source text, so the object travels as an argument to a small setter that
    // stores it in the global called `name`. Each call replaces the setter.
    Run(std::string("function __give(o) ") + name + " = o end");
    state().FindFunction("__give")->Call(object);
  }

  platform::Canvas* canvas = nullptr;
};

TEST_F(ControlBinderTest, AScriptDrivesAButtonAndACheckBox) {
  auto* button = MakeWidget<platform::Image>("Button", canvas->transform(), {100, 100}, {-200, 0})
                     ->gameObject()
                     ->AddComponent<CButton>();
  auto* box = MakeWidget<platform::Image>("Box", canvas->transform(), {100, 100}, {200, 0})
                  ->gameObject()
                  ->AddComponent<CCheckBox>();
  Give("button", button);
  Give("box", box);
  // The change handler is attached before SetSelect(true), yet the log checked below holds no
  // "box:true": selecting from the script is silent here, and only the later click is reported.
  Run(R"(
    log = {}
    button:AddClick(function(e) log[#log + 1] = "click:" .. e.clickCount end)
    button.Sound = "buy"
    button.Size = Vector2.New(120, 60)
    box:AddChange(function(on) log[#log + 1] = "box:" .. tostring(on) end)
    box:SetSelect(true)
  )");
  EXPECT_EQ(button->Size(), platform::Vector2(120, 60));
  StepFrames(1);
  // The canvas centre is at (667, 375) on the screen, so the button's offset of -200 puts it at x
  // 467 and the box's +200 at x 867.
  Click(0, {667 - 200, 375});
  Click(0, {667 + 200, 375});
  Run("button.IsEnabled = false");
  Click(0, {667 - 200, 375});
  EXPECT_EQ(Eval<std::string>("table.concat(log, ' ')"), "click:1 box:false");
  // The third click, on the disabled button, adds a second "buy" but no log entry: disabling stops
  // the handler, not the sound.
  EXPECT_EQ(host().sounds, (std::vector<std::string>{"buy", "normalClick", "buy"}));
  EXPECT_FALSE(Eval<bool>("button.IsEnabled"));
  Run("button, box = nil, nil");
}

TEST_F(ControlBinderTest, AScriptFindsThePanelAboveAnObjectAndItsOrder) {
  platform::RectTransform* rect = MakeRect("Panel", canvas->transform());
  auto* panel = rect->gameObject()->AddComponent<CPanel>();
  platform::GameObject* child = MakeRect("Child", rect)->gameObject();
  Give("child", child);
  Give("panel", panel);
  Run("panel.SortingOrder = 9");
  EXPECT_EQ(Eval<int>("KovaUIUtil.GetCPanelOrder(child)"), 9);
  // The child has no panel of its own, so the lookup climbs to its parent. rawequal also shows
  // that the same C++ object comes back as the same Lua value.
  EXPECT_TRUE(Eval<bool>("rawequal(KovaUIUtil.GetCPanel(child), panel)"));
  Run("effect = KovaUIUtil.AddButtonEffect(child)");
  EXPECT_TRUE(Eval<bool>("effect.enabled and effect.pressDownScale > 0.9"));
  Run("child, panel, effect = nil, nil, nil");
}

}  // namespace
}  // namespace kova
