// The UI members the scripts meet through the toolkit, where a script cannot make them itself:
// the pointer event data a handler is given, and a copied tween handle.
#include <gtest/gtest.h>

#include "platform/tween.h"
#include "platform/ui.h"
#include "tests/platform/lua/lua_fixture.h"

namespace kova::platform::testing {
namespace {

using UiBindingFixture = LuaEngineFixture;

TEST_F(UiBindingFixture, PointerEventDataReadsAndWrites) {
  GameObject* pressed = GameObject::Create("pressed");
  PointerEventData data(nullptr);
  data.SetPosition({10, 20});
  data.SetPressPosition({8, 18});
  data.SetButton(InputButton::Right);
  data.SetClickCount(2);
  data.SetPointerPress(pressed);
  SetGlobal("data", &data);
  EXPECT_EQ(Eval<Vector2>("data.position"), (Vector2{10, 20}));
  EXPECT_EQ(Eval<Vector2>("data.pressPosition"), (Vector2{8, 18}));
  EXPECT_TRUE(Eval<bool>("data.button == PointerEventData.InputButton.Right"));
  EXPECT_EQ(Eval<int>("data.clickCount"), 2);
  EXPECT_TRUE(Eval<bool>("data.pointerPress.name == 'pressed' and data.pointerEnter == nil"));
  Run("data.useDragThreshold = false; data:Use()");
  EXPECT_FALSE(data.useDragThreshold());
  EXPECT_TRUE(data.used());
  Object::DestroyImmediate(pressed);
  EXPECT_TRUE(Eval<bool>("data.pointerPress == nil"));  // held by Ref: gone with its object
}

TEST_F(UiBindingFixture, TweenHandlesAreCopiesOfOneTween) {
  float value = 0;
  Tween tween = Tween::To([&value] { return value; }, [&value](float v) { value = v; }, 1, 1);
  SetGlobal("a", tween);
  SetGlobal("b", tween);
  EXPECT_FALSE(Eval<bool>("rawequal(a, b)"));
  Run("a:SetLoops(3)");
  EXPECT_EQ(tween.loops(), 3);
  EXPECT_EQ(Eval<int>("b.loops"), 3);
  Run("b:Kill()");
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(Eval<bool>("a:IsActive()"));
  EXPECT_NE(ErrorOf("a.SetLoops(5)").find("bad self"), std::string::npos);
}

}  // namespace
}  // namespace kova::platform::testing
