// The value controls driven from a script as screens drive them: a loop fill with Lua step and
// end callbacks, a stepper's bounds and change handler, a text input's text and handlers.
#include "uikit/lua/value_binder.h"

#include <gtest/gtest.h>

#include "tests/uikit/support/toolkit_lua_fixture.h"
#include "uikit/value/c_num_stepper.h"
#include "uikit/value/c_progress_bar.h"
#include "uikit/value/c_text_input.h"

namespace kova {
namespace {

class ValueBinderTest : public testing::ToolkitLuaFixture {
 protected:
  void SetUp() override {
    ToolkitLuaFixture::SetUp();
    BindValueControls(L());
    platform::Canvas* canvas = MakeCanvas();
    bar = MakeWidget<CProgressBar>("Bar", canvas->transform(), {200, 20});
    platform::RectTransform* rect = MakeRect("Stepper", canvas->transform(), {300, 60});
    // The object stays inactive while the stepper is added, so that the stepper wakes only after
    // inputNum is set. Added to an active object, it would start up without its input.
    rect->gameObject()->SetActive(false);
    stepper = rect->gameObject()->AddComponent<CNumStepper>();
    input = MakeWidget<CTextInput>("Input", rect, {100, 60});
    stepper->inputNum = input;
    rect->gameObject()->SetActive(true);
    StepFrames(1);
    // Object pointers cannot be written into script text, so this helper takes them as call
    // arguments and stores them as globals.
    Run("function __with(name, o) _G[name] = o end");
    state().FindFunction("__with")->Call(std::string("bar"), bar);
    state().FindFunction("__with")->Call(std::string("stepper"), stepper);
    state().FindFunction("__with")->Call(std::string("input"), input);
  }
  void TearDown() override {
    // Drops the globals while the Lua state still exists, so that scripts keep no hold on the
    // controls during the teardown.
    Run("bar = nil stepper = nil input = nil");
    ToolkitLuaFixture::TearDown();
  }

  CProgressBar* bar = nullptr;
  CNumStepper* stepper = nullptr;
  CTextInput* input = nullptr;
};

TEST_F(ValueBinderTest, ALoopFillCallsTheScriptsStepAndEndFunctions) {
  // Two laps call the step function with 0 and then 1. The bar then stops at 0.3, and the end
  // function runs once.
  Run(R"(
    laps, ends = {}, 0
    bar:TweenToOffsetValue(2, 0.3, 0.5, function(i) laps[#laps + 1] = i end, function() ends = ends + 1 end)
  )");
  StepFrames(120);
  EXPECT_EQ(Eval<std::string>("table.concat(laps, ',')"), "0,1");
  EXPECT_EQ(Eval<int>("ends"), 1);
  EXPECT_NEAR(Eval<double>("bar:GetValue()"), 0.3, 1e-6);
}

TEST_F(ValueBinderTest, AStepperAndAnInputFromAScript) {
  // The handler is added before the range is set, yet the starting value 5 is not reported.
  // Setting 12 is cut to the maximum and reported once, as 10. The input handler likewise receives
  // the filtered text "7", not "7a".
  Run(R"(
    changes = {}
    stepper:AddChange(function(v) changes[#changes + 1] = v end)
    stepper:SetMinMaxValue(1, 10, 5)
    stepper.Value = 12
    texts = {}
    input:AddChange(function(s) texts[#texts + 1] = s end)
    input:SetText("7a")  -- the stepper made it an integer field
  )");
  EXPECT_EQ(Eval<int>("stepper.Value"), 10);
  EXPECT_EQ(Eval<std::string>("table.concat(changes, ',')"), "10");
  EXPECT_EQ(Eval<std::string>("input:GetText()"), "7");
  EXPECT_EQ(Eval<std::string>("texts[#texts]"), "7");
  EXPECT_NE(ErrorOf("stepper:OnUpClick(nil)"), "");
}

}  // namespace
}  // namespace kova
