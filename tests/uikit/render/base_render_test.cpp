/*
 * Exercises BaseRender, which joins a view object, a piece of data and optionally a script class.
 * A bound render forwards each step to the script function of the matching name, while an unbound
 * one uses its own InitUI and OnGUI and shows or hides the view itself. The usual order is bind,
 * attach the view, set data, then OnDestroy, which must leave no script reference. The script
 * class logs its calls, and the tests compare that log as one string.
 */
#include "uikit/render/base_render.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/uikit/render/render_lua_fixture.h"
#include "uikit/agent/kova_ui_agent.h"
#include "uikit/render/c_base_render.h"

namespace kova {
namespace {

using platform::LuaFunction;
using platform::LuaTable;
using platform::Value;

class BaseRenderTest : public testing::RenderLuaFixture {
 protected:
  CBaseRender* MakeView(const std::string& name = "Item") {
    return MakeWidget<CBaseRender>(name, canvas->transform());
  }
  LuaTable Table(const std::string& expression) { return Eval<LuaTable>(expression); }
};

// A render that is not script-bound: its own InitUI and OnGUI.
class CountingRender : public BaseRender {
 public:
  int inits = 0;
  // Keeps the values in order of arrival, so a test can tell both how often OnGUI ran and with
  // what.
  std::vector<Value> shown;

 protected:
  void InitUI() override { ++inits; }
  void OnGUI(const Value& value) override { shown.push_back(value); }
};

TEST_F(BaseRenderTest, AScriptRenderIsDrivenThroughItsClassAndReleasesEverythingOnDestroy) {
  CBaseRender* view = MakeView();
  {
    BaseRender render;
    render.BindLuaRender(Table("ItemRender"), Table("{tag = 'opt'}"));
    render.SetRender(view);
    EXPECT_EQ(render.SelfTransform(), view->rectTransform());
    render.SetData(Eval<Value>("{id = 7}"));
    render.SetActive(false);
    render.ScrollTween(3);
    render.TweenIn(Eval<LuaFunction>("function() calls[#calls + 1] = 'done' end"));
    render.TweenIn();
    render.TweenOut();
    // "done" comes right after "tweenIn:function" because the script runs the callback inside its
    // own tweenIn. The second TweenIn passes no callback, and the script sees nil.
    EXPECT_EQ(TakeCalls(),
              "new:opt setObj:Item setData:7 setActive:false scrollTween:3 tweenIn:function done tweenIn:nil tweenOut");
    // setActive is the script's: the view object stays shown.
    EXPECT_TRUE(view->gameObject()->activeSelf());
    Run("assert(alive[1].obj.name == 'Item' and alive[1].data.id == 7)");

    render.OnDestroy();
    EXPECT_EQ(TakeCalls(), "release");
    EXPECT_FALSE(render.HoldsScriptReferences());
    EXPECT_EQ(render.Render(), nullptr);
    EXPECT_TRUE(render.data().IsNil());
    // A second destroy calls nothing.
    render.OnDestroy();
    EXPECT_EQ(TakeCalls(), "");
    Run("alive[1].obj, alive[1].data = nil, nil");
    // The C++ render is still in scope here. A count of 0 therefore means that OnDestroy itself
    // gave up the references, not the destructor.
    EXPECT_EQ(AliveAfterCollection(), 0);
  }
  EXPECT_TRUE(view->gameObject() != nullptr) << "the view's object belongs to the creator";
}

TEST_F(BaseRenderTest, BindingWithoutAnOptionCallsNewWithNothing) {
  BaseRender render;
  render.BindLuaRender(Table("ItemRender"));
  EXPECT_EQ(TakeCalls(), "new:nil");
  render.OnDestroy();
}

TEST_F(BaseRenderTest, AClassWithoutANewFunctionIsRefused) {
  // The three cases are a missing `new`, a number and a table. A field that merely exists is not
  // enough: it has to be a function.
  const char* classes[] = {"{}", "{new = 5}", "{new = {}}"};
  for (const char* code : classes) {
    BaseRender render;
    try {
      render.BindLuaRender(Table(code));
      // Reached only when binding did not throw. The try block is used in place of EXPECT_THROW so
      // that the message can be compared too.
      ADD_FAILURE() << code;
    } catch (const platform::InvalidOperationException& e) {
      EXPECT_STREQ(e.what(), "There is no 'new' call function!") << code;
    }
    // OnDestroy is allowed after a refused binding, and nothing of the class stays held.
    render.OnDestroy();
    EXPECT_FALSE(render.HoldsScriptReferences()) << code;
  }
}

TEST_F(BaseRenderTest, AClassWithOnlyNewGetsNoCallsAndTheRenderFallsBackToItsOwnSteps) {
  CBaseRender* view = MakeView();
  CountingRender render;
  // A setData that is not a function counts as absent, so the value 3 goes to OnGUI instead of
  // raising a script error.
  render.BindLuaRender(Table("{new = function() return {} end, setData = 'not a function'}"));
  render.SetRender(view);
  render.SetData(Value(3));
  render.SetActive(false);  // script-bound without setActive: neither shown nor hidden
  render.ScrollTween();
  render.TweenIn();
  render.TweenOut();
  EXPECT_EQ(render.inits, 0) << "a script-bound render does not build its own view";
  ASSERT_EQ(render.shown.size(), 1u);
  EXPECT_EQ(render.shown[0], Value(3));
  EXPECT_TRUE(view->gameObject()->activeSelf());
  render.OnDestroy();
}

TEST_F(BaseRenderTest, AnUnboundRenderBuildsItsViewAndShowsOrHidesIt) {
  CBaseRender* view = MakeView();
  CountingRender render;
  // Without a script class, attaching the view is what triggers InitUI, once.
  render.SetRender(view);
  EXPECT_EQ(render.inits, 1);
  render.SetData(Value("x"));
  EXPECT_EQ(render.shown.size(), 1u);
  render.SetActive(false);
  EXPECT_FALSE(view->gameObject()->activeSelf());
  render.SetActive(true);
  EXPECT_TRUE(view->gameObject()->activeSelf());
}

TEST_F(BaseRenderTest, DataNeedsTheViewAndAttachingNeedsOne) {
  BaseRender render;
  // Data is refused until a view is attached, and a null view is refused with a different
  // exception type.
  EXPECT_THROW(render.SetData(Value(1)), platform::InvalidOperationException);
  EXPECT_THROW(render.SetRender(nullptr), platform::ArgumentNullException);
}

TEST_F(BaseRenderTest, TheDefaultLabelFollowsANonEmptyLabelOfTheData) {
  CBaseRender* view = MakeView();
  view->defaultLabel = MakeWidget<CLabel>("Label", view->transform());
  CountingRender render;
  render.SetRender(view);
  struct Case {
    const char* data;
    const char* label;
  };
  // The cases share one render and build on each other. After "first", an empty label, a number, a
  // plain string and a table without a label all leave the text alone, and "third" shows that a
  // later valid label still gets through.
  const Case cases[] = {
      {"{label = 'first'}", "first"}, {"{label = ''}", "first"}, {"{label = 5}", "first"},
      {"'second'", "first"},          {"{}", "first"},           {"{label = 'third'}", "third"},
  };
  for (const Case& c : cases) {
    render.SetData(Eval<Value>(c.data));
    EXPECT_EQ(view->DefultLabel(), c.label) << c.data;
  }
}

TEST_F(BaseRenderTest, DestroyingLogsTheDataTableInEditorMode) {
  CBaseRender* view = MakeView("Row");
  KovaUIAgent::IsEditorMode = true;
  BaseRender render;
  render.BindLuaRender(Table("ItemRender"));
  render.SetRender(view);
  render.SetData(Eval<Value>("{id = 1}"));
  render.OnDestroy();
  // The flag is static, so it is switched off before the checks: a failing ASSERT_EQ leaves the
  // test at once and would keep it on for later tests.
  KovaUIAgent::IsEditorMode = false;
  ASSERT_EQ(host().infoLines.size(), 1u);
  EXPECT_EQ(host().infoLines[0], "BaseRender.Destroy:Row");
}

TEST_F(BaseRenderTest, AFailingReleaseStillLeavesNoReference) {
  BaseRender render;
  render.BindLuaRender(Table("{new = function() return {} end, release = function() error('boom') end}"));
  // The script error passes through to the caller. The second OnDestroy does not throw, so the
  // failing release function is not run again.
  EXPECT_THROW(render.OnDestroy(), platform::LuaException);
  render.OnDestroy();
  EXPECT_FALSE(render.HoldsScriptReferences());
}

}  // namespace
}  // namespace kova
