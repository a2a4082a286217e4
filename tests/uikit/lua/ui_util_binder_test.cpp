/*
 * Calls the UI, math and string helpers from Lua and checks either the C++ objects they changed or
 * the value they returned. The setup makes a 400 x 300 rect named "parent", which scripts find by
 * that name and the C++ checks reach through the fixture. Cases that depend on time step frames or
 * fix the wall clock.
 */
#include "uikit/lua/ui_util_binder.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/app.h"
#include "platform/ui.h"
#include "tests/uikit/support/toolkit_lua_fixture.h"
#include "uikit/agent/i_gray.h"
#include "uikit/util/kova_ui_util.h"

namespace kova {
namespace {

using platform::CanvasGroup;
using platform::GameObject;
using platform::RectTransform;

// Remembers the last value it was given. Placed on a child, it shows whether a call on the parent
// reaches the objects below it.
class GrayProbe : public platform::Behaviour, public IGray {
 public:
  void SetGray(bool value) override { gray = value; }
  bool gray = false;
};

class UIUtilBinderTest : public testing::ToolkitLuaFixture {
 protected:
  void SetUp() override {
    ToolkitLuaFixture::SetUp();
    parent = MakeRect("parent", nullptr, {400, 300});
  }
  RectTransform* parent = nullptr;
};

TEST_F(UIUtilBinderTest, ScriptsMakeAndArrangeObjects) {
  Run("local rect = KovaUIUtil.CreateGameObject(GameObject.Find('parent'), 'made')\n"
      "KovaUIUtil.SetWidth(rect, 150)\n"
      "KovaUIUtil.SetHeight(rect, 60)\n"
      "local unnamed = KovaUIUtil.CreateGameObject(GameObject.Find('parent'))\n"
      "KovaUIUtil.SwapChildIndex(rect, unnamed)\n"
      "KovaUIUtil.SetLayer(GameObject.Find('parent'), 7)");
  ASSERT_EQ(parent->childCount(), 2);
  // "made" was created first, at index 0, so finding it at index 1 proves the swap.
  auto* made = dynamic_cast<RectTransform*>(parent->GetChild(1));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "made");
  EXPECT_EQ(made->rect().width, 150);
  EXPECT_EQ(made->rect().height, 60);
  EXPECT_EQ(parent->GetChild(0)->name(), KovaUIUtil::kDefaultObjectName);
  // The layer was set on the parent alone, so the 7 here shows that it is passed down to children.
  EXPECT_EQ(made->gameObject()->layer(), 7);
}

TEST_F(UIUtilBinderTest, DefaultsOfTheOptionalArgumentsApply) {
  GameObject* go = parent->gameObject();
  GameObject* child = MakeRect("child", parent)->gameObject();
  auto* probe = child->AddComponent<GrayProbe>();
  Run("local go = GameObject.Find('parent')\n"
      "KovaUIUtil.EnableEvent(go, false)\n"
      "KovaUIUtil.SetGray(go, true)\n"
      "KovaUIUtil.SetGroupAlphaInTime(go, 0, 1)\n"
      "canvas = KovaUIUtil.AddCanvas(GameObject.Find('parent/child'), 9)");
  EXPECT_TRUE(go->GetComponent<CanvasGroup>()->interactable());  // interactable defaults to true
  EXPECT_FALSE(go->GetComponent<CanvasGroup>()->blocksRaycasts());
  EXPECT_TRUE(probe->gray);  // children included by default
  // The fade runs from 1 to 0 in one second, and 30 frames bring it to 0.5, which fits frames of
  // 1/60 s. The tolerance of 0.02 allows for about one frame.
  StepFrames(30);
  EXPECT_NEAR(go->GetComponent<CanvasGroup>()->alpha(), 0.5f, 0.02f);  // linear by default
  EXPECT_EQ(child->GetComponent<platform::Canvas>()->sortingOrder(), 9);
  EXPECT_EQ(child->GetComponent<platform::Canvas>()->sortingLayerID(), 0);
}

TEST_F(UIUtilBinderTest, ACallbackFromTheScriptRunsWhenTheFadeCompletes) {
  Run("done = 0\n"
      "KovaUIUtil.SetGroupAlphaInTime(GameObject.Find('parent'), 0, 0.5, 1, function() done = done + 1 end)");
  // Half a second is 30 such frames. The 10 extra ones would reveal a callback that ran more than
  // once.
  StepFrames(40);
  EXPECT_EQ(Eval<int>("done"), 1);
  EXPECT_NEAR(Eval<double>("KovaUIUtil.GetGroupAlpha(GameObject.Find('parent'))"), 0, 1e-6);
}

TEST_F(UIUtilBinderTest, MathAndStringHelpersAnswerScripts) {
  platform::WallClock::SetFixedTime(1'700'000'000'500);
  struct Case {
    const char* expression;
    std::string expected;
  };
  // The emoji counts as two units, so 'a😀b' has length 4, and a limit of 3 that would split it
  // drops it whole. The four backslashes reach Lua as two and the helper as one, followed by n.
  // With the parent centred on the origin, anchor 1 gives x = 400 / 2 and anchor 0 gives y = -300
  // / 2.
  const Case cases[] = {
      {"StringUtil.GetStrLength('a😀b')", "4"},
      {"StringUtil.ChangeToLimitStr('abcdef', 3, '...')", "abc..."},
      {"StringUtil.ChangeToLimitStr('ab😀cd', 3, '...')", "ab..."},
      {"StringUtil.BR('a\\\\nb')", "a\nb"},
      {"MathUtil.GetTime()", "1700000000"},
      {"MathUtil.GetLocalByAnchor(GameObject.Find('parent').transform, Vector2.New(1, 1)).x", "200"},
      {"MathUtil.GetWorldByAnchor(GameObject.Find('parent').transform, Vector2.New(0, 0)).y", "-150"},
      {"KovaUIUtil.ScreenToLocal(GameObject.Find('parent').transform, Vector2.New(30, 40)).x", "30"},
      {"tostring(KovaUIUtil.IsMultiTouch())", "false"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval<std::string>("tostring(" + std::string(c.expression) + ")"), c.expected)
      << c.expression;
  // The fixed time is global and would otherwise be seen by later tests. GetTime answered in whole
  // seconds, dropping the 500 ms.
  platform::WallClock::Reset();
  EXPECT_NE(ErrorOf("StringUtil.ChangeToLimitStr('abc', -1, '')"), "");
}

}  // namespace
}  // namespace kova
