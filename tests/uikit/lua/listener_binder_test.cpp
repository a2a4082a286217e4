/*
 * Lua handlers are attached to a button, and in one test to a collider lying over it, then driven
 * with simulated pointer input. The handlers write to Lua globals such as `log`, which the tests
 * read back through Eval, so a string like "down;up;click1;" checks both which events arrived and
 * their order. The state must have the platform's and the listeners' bindings before the button is
 * pushed into it, and it is closed before the base fixture is torn down.
 */
#include "uikit/lua/listener_binder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/lua.h"
#include "platform/testing.h"
#include "tests/uikit/listener/listener_fixture.h"
#include "uikit/listener/c_box_collider.h"
#include "uikit/listener/c_click.h"

namespace kova {
namespace {

using platform::testing::PointerDown;
using platform::testing::PointerMove;
using platform::testing::PointerUp;

// The listener fixture with a real Lua state holding the platform's and the listeners' bindings,
// and the button in the global `button`.
class ListenerBinderTest : public testing::ListenerFixture {
 protected:
  void SetUp() override {
    ListenerFixture::SetUp();
    state = std::make_unique<platform::LuaState>();
    platform::BindLua(state->L());
    uikit::BindListeners(state->L());
    // Push leaves the button on the Lua stack and lua_setglobal pops it, so the stack stays
    // balanced.
    platform::lua::Push(state->L(), button);
    lua_setglobal(state->L(), "button");
  }
  void TearDown() override {
    // The state goes first because the base fixture owns the scene whose objects it refers to.
    state.reset();
    ListenerFixture::TearDown();
  }
  void Run(const std::string& code) { state->DoString(code); }
  template <class T>
  T Eval(const std::string& expression) {
    // The expression is wrapped in a function so that its result can be fetched with a C++ type.
    // It must therefore be valid after `return`; statements belong in Run.
    state->DoString("__eval = function() return " + expression + " end");
    return state->FindFunction("__eval")->Invoke<T>();
  }

  std::unique_ptr<platform::LuaState> state;
};

TEST_F(ListenerBinderTest, ScriptHandlersGetClicksDoubleClicksAndTheEventRecord) {
  // Mouse up gets its handler through PointerDelegate.New and the others get bare functions; both
  // forms work. AddClick returns the click component, which is how the script sets its sound.
  Run(R"(
    log = ''
    click = UIEventListener.AddClick(button, function(e)
      log = log .. 'click' .. e.clickCount .. ';'
      pressed = e.pointerPress
    end)
    UIEventListener.AddDoubleClick(button, function(e) log = log .. 'double' .. e.clickCount .. ';' end)
    UIEventListener.AddMouseDown(button, function(e) log = log .. 'down;'; at = e.position end)
    UIEventListener.AddMouseUp(button, UIEventListener.PointerDelegate.New(function(e) log = log .. 'up;' end))
    click.clickSound = 'ui_tab'
  )");
  Click(0, kOn);
  Click(0, kOn);

  // The second click comes as "double2" in place of a "click2", so a script with both handlers
  // hears one or the other per click.
  EXPECT_EQ(Eval<std::string>("log"), "down;up;click1;down;up;double2;");
  EXPECT_TRUE(Eval<bool>("rawequal(pressed, button)"));
  EXPECT_EQ(Eval<float>("at.x"), kOn.x);
  EXPECT_TRUE(Eval<bool>("rawequal(click, button:GetComponent('KovaUI.Script.Core.CClick'))"));
  // The sound belongs to the click component and plays for the double click too, hence two
  // entries.
  EXPECT_EQ(host().sounds, (std::vector<std::string>{"ui_tab", "ui_tab"}));
}

TEST_F(ListenerBinderTest, LongPressHandlersGetNilAndNilClearsAHandler) {
  Run(R"(
    firsts, repeats = 0, 0
    UIEventListener.AddFirstLongClick(button, function(v) if v == nil then firsts = firsts + 1 end end)
    local c = UIEventListener.AddLongClick(button, function(v) repeats = repeats + 1 end)
    c:AddClick(function(e) clicked = true end)
  )");
  PointerDown(0, kOn);
  // Holding for 40 frames outlasts the long-press delay: the first-press handler runs once, while
  // the repeating one may run many times, so only its being above 0 is checked.
  StepFrames(40);
  PointerUp(0);
  StepFrames();
  EXPECT_EQ(Eval<int>("firsts"), 1);
  EXPECT_GT(Eval<int>("repeats"), 0);
  EXPECT_TRUE(Eval<bool>("clicked"));  // a long press still ends in a click

  Run("clicked = nil; UIEventListener.AddClick(button, nil)");
  // A one-second frame separates this click from the earlier release. Otherwise it could count as
  // the second of a pair, and `clicked` would stay nil even with the handler still attached.
  StepFrames(1, 1.0);
  Click(0, kOn);
  EXPECT_TRUE(Eval<bool>("clicked == nil"));
}

TEST_F(ListenerBinderTest, AKeptEventRecordOutlivesTheEventSystem) {
  Run("UIEventListener.AddEnter(button, function(e) kept = e end)");
  // The pointer goes down beside the button and then slides onto it, so the enter event comes from
  // the move and its record holds the position kOn.
  PointerDown(0, kOff);
  StepFrames();
  PointerMove(0, kOn);
  StepFrames();
  PointerUp(0);
  StepFrames();
  // The event system is destroyed at once, before the record is read. The script's copy must
  // therefore not depend on it.
  platform::Object::DestroyImmediate(eventSystem()->gameObject());
  StepFrames();
  EXPECT_EQ(Eval<float>("kept.position.y"), kOn.y);
  EXPECT_EQ(Eval<int>("kept.pointerId"), 0);
}

TEST_F(ListenerBinderTest, EnterExitAndBoxColliderHandlersFromScripts) {
  auto* collider = MakeWidget<CBoxCollider>("collider", canvas->transform());
  platform::lua::Push(state->L(), collider);
  lua_setglobal(state->L(), "collider");
  // AddExit returns a component that also takes an enter handler. Its exit handler is removed
  // again, so no "exit;" may appear in any later log.
  Run(R"(
    log = ''
    local ee = UIEventListener.AddExit(button, function(e) log = log .. 'exit;' end)
    ee:AddEnter(function(e) log = log .. 'enter;' end)
    ee:RemoveExit()
    collider:AddMouseDown(function(e) log = log .. 'down;' end)
    collider:AddMouseUp(function(e) log = log .. 'up;' end)
    collider:AddClick(function(e) log = log .. 'click;' end)
    collider:AddSelect(function(selected) log = log .. tostring(selected) .. ';' end)
  )");
  Click(0, kOn);  // the collider lies over the button
  Click(0, kOff);
  // Selection is reported before the press, and the click outside deselects with "false;". No
  // "enter;" appears because the collider keeps the pointer from the button below.
  EXPECT_EQ(Eval<std::string>("log"), "true;down;up;click;false;");

  Run("log = ''; collider:RemoveClick(); collider:RemoveSelect()");
  Run("collider:RemoveMouseDown(); collider:RemoveMouseUp()");
  Click(0, kOn);
  // The collider still blocks the button with no handlers left, so an empty log proves both the
  // removals and the blocking.
  EXPECT_EQ(Eval<std::string>("log"), "");
  platform::Object::DestroyImmediate(collider->gameObject());
  Click(0, kOn);
  // With the collider gone the same click reaches the button, whose enter handler was attached all
  // along.
  EXPECT_EQ(Eval<std::string>("log"), "enter;");
}

TEST_F(ListenerBinderTest, PrintAndTheHandlerTypes) {
  platform::Console::ClearRecent();
  Run("UIEventListener.Print('tap', button, 3)");
  ASSERT_FALSE(platform::Console::Recent().empty());
  // The tag goes in brackets, the object is printed by its name, and "##" separates it from the
  // next value.
  EXPECT_EQ(platform::Console::Recent().back().text, "[tap]button##3");

  for (const char* type : {"VoidDelegate", "ObjectDelegate", "FloatDelegate", "BoolDelegate", "IntDelegate",
                           "StringDelegate", "Vector2Delegate", "PointerDelegate"}) {
    const std::string table = std::string("UIEventListener.") + type;
    // New hands back the very function it was given, so wrapping a handler keeps its identity. The
    // inline function is needed because Eval accepts a single expression.
    EXPECT_TRUE(Eval<bool>("(function() local f = function() end; return rawequal(" + table + ".New(f), f) end)()"))
        << type;
    // A value that is not a function is refused when the handler is made, not later when an event
    // would call it.
    EXPECT_THROW(Run(table + ".New(5)"), platform::LuaException) << type;
  }
}

}  // namespace
}  // namespace kova
