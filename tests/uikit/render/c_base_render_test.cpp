/*
 * Checks the selection, click and label behaviour of CBaseRender, from C++ and through its Lua
 * binding. Selection changes go to the select handlers and to the background sprites. A click
 * passes the logic-click handler first, which can stop the ordinary click handlers through a
 * validity flag. The fixture records selection changes, and simulated clicks in the middle of the
 * render drive the rest.
 */
#include "uikit/render/c_base_render.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing.h"
#include "tests/uikit/render/render_lua_fixture.h"
#include "uikit/agent/kova_ui_agent.h"

namespace kova {
namespace {

using platform::PointerEventData;

// A 100 x 100 render in the middle of the screen with a selection background.
class CBaseRenderTest : public testing::RenderLuaFixture {
 protected:
  // Half of 1334 x 750, the standard size of UIRoot.
  static constexpr platform::Vector2 kOn{667, 375};

  void SetUp() override {
    RenderLuaFixture::SetUp();
    render = MakeWidget<CBaseRender>("Item", canvas->transform());
    selectBg = MakeWidget<CSprite>("SelectBg", render->transform());
    // The background lies on top of the render as its child. With raycasts on, it would take the
    // clicks meant for the render.
    selectBg->SetRaycastTarget(false);
    render->selectBg = selectBg;
    render->AddSelect([this](bool v) { selects.push_back(v); });
  }

  CBaseRender* render = nullptr;
  CSprite* selectBg = nullptr;
  std::vector<bool> selects;
};

TEST_F(CBaseRenderTest, TheFirstSelectAlwaysAppliesAndLaterOnesOnlyOnAChange) {
  struct Step {
    bool value;
    std::vector<bool> selects;  // handler calls so far
    bool bgShown;
  };
  // A new render already reads as not selected, yet the first SetSelect(false) still calls the
  // handler and hides the background. Repeating a value adds no call, so five steps give three.
  const Step steps[] = {
      {false, {false}, false},
      {false, {false}, false},
      {true, {false, true}, true},
      {true, {false, true}, true},
      {false, {false, true, false}, false},
  };
  int i = 0;
  for (const Step& s : steps) {
    render->SetSelect(s.value);
    EXPECT_EQ(selects, s.selects) << "step " << i;
    EXPECT_EQ(selectBg->gameObject()->activeSelf(), s.bgShown) << "step " << i;
    EXPECT_EQ(render->Select(), s.value) << "step " << i;
    ++i;
  }
}

TEST_F(CBaseRenderTest, SelectHideFadesTheSourceBackgroundOrTheRenderItself) {
  render->selectHide = true;
  render->SetSelect(true);
  // With no source background set, the render itself turns transparent, while its selection
  // background keeps its own alpha of 1.
  EXPECT_EQ(render->Alpha(), 0.0f);
  EXPECT_EQ(selectBg->Alpha(), 1.0f);
  render->SetSelect(false);
  EXPECT_EQ(render->Alpha(), 1.0f);

  auto* source = MakeWidget<CSprite>("SourceBg", render->transform());
  render->sourceBg = source;
  render->SetSelect(true);
  // Once sourceBg is set, it fades in place of the render.
  EXPECT_EQ(source->Alpha(), 0.0f);
  EXPECT_EQ(render->Alpha(), 1.0f);
}

TEST_F(CBaseRenderTest, ALogicClickHandlerMayVetoTheClickOfItsPressOnly) {
  std::vector<std::string> calls;
  bool veto = true;
  render->AddClick([&](PointerEventData&) { calls.push_back("click"); });
  render->AddLogicClick([&](PointerEventData&) {
    calls.push_back("logic");
    if (veto) render->SetCurrentLogicClickIsValid(false);
  });
  Click(0, kOn);
  EXPECT_EQ(calls, (std::vector<std::string>{"logic"}));
  // The script of events sets no flag back to true, yet the next click gets through. While a logic
  // handler exists, each press starts out valid, so a veto does not carry over.
  veto = false;
  Click(0, kOn);
  EXPECT_EQ(calls, (std::vector<std::string>{"logic", "logic", "click"}));

  // Without a logic-click handler the flag keeps its value.
  render->SetCurrentLogicClickIsValid(false);
  // With no logic handler left, nothing renews the flag. The false set above blocks clicks until
  // it is set to true by hand, so the count stays at 3 and then becomes 4.
  render->RemoveLogicClick();
  Click(0, kOn);
  EXPECT_EQ(calls.size(), 3u);
  render->SetCurrentLogicClickIsValid(true);
  Click(0, kOn);
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(CBaseRenderTest, ScriptsDriveTheViewThroughItsBinding) {
  render->defaultLabel = MakeWidget<CLabel>("Label", render->transform());
  Run("function __with(r) view = r end");
  state().FindFunction("__with")->Call(render);
  Run(R"(
    got = {}
    view:AddSelect(function(v) got[#got + 1] = "select:" .. tostring(v) end)
    view:AddClick(function(e) got[#got + 1] = "click:" .. e.clickCount end)
    view:AddLogicClick(function(e) got[#got + 1] = "logic" end)
    view.Select = true
    view.DefultLabel = "Hello"
    view:SetDefultLabel({label = "World"})
    view.Index = 4
    view.IsChange = true
    view.Sound = "tab"
  )");
  EXPECT_TRUE(render->Select());
  EXPECT_EQ(render->DefultLabel(), "World");
  EXPECT_EQ(render->Index, 4);
  EXPECT_TRUE(render->IsChange);
  EXPECT_EQ(render->Sound(), "tab");
  Click(0, kOn);
  // Selecting from the script reached the handler at once, and the click reached the logic handler
  // before the ordinary one.
  EXPECT_EQ(Eval<std::string>("table.concat(got, ' ')"), "select:true logic click:1");
  // The remove functions accept nil or no argument and then drop the handlers added above. The
  // later selection change and click therefore leave the log as it was.
  Run("view:RemoveLogicClick(nil); view:RemoveClick(); view:RemoveSelect(); view.Select = false");
  Click(0, kOn);
  EXPECT_EQ(Eval<std::string>("table.concat(got, ' ')"), "select:true logic click:1");
  Run("view = nil");
}

TEST_F(CBaseRenderTest, DestroyingTheViewHandsItToTheHostAfterTheSpritesOwnDisposal) {
  platform::Object::Destroy(render->gameObject());
  // Destruction is carried out with the frame step, so the disposals are counted only after it.
  StepFrames(1);
  int disposed = 0;
  // Counts how often this one object was handed over: once by the sprite part and once by the
  // render.
  for (platform::Object* o : host().disposed) disposed += o == render ? 1 : 0;
  EXPECT_EQ(disposed, 2);
}

}  // namespace
}  // namespace kova
