/*
 * Checks that Lua sees the statics of UIRoot as the C++ side holds them. The setup builds a root
 * object with a camera under it, and the tests then evaluate script expressions or run script
 * assignments and compare the result with the C++ statics. Those statics outlive a test, so the
 * teardown clears what a script may have changed.
 */
#include "uikit/lua/ui_root_binder.h"

#include <gtest/gtest.h>

#include "platform/app.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "tests/uikit/support/toolkit_lua_fixture.h"
#include "uikit/root/ui_root.h"

namespace kova {
namespace {

using platform::GameObject;

class UIRootBinderTest : public testing::ToolkitLuaFixture {
 protected:
  void SetUp() override {
    ToolkitLuaFixture::SetUp();
    platform::Screen::SetSize(2340, 1080);
    GameObject* object = GameObject::Create("UIRoot");
    object->AddComponent<platform::RectTransform>();
    object->AddComponent<platform::Canvas>();
    object->AddComponent<platform::CanvasScaler>();
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->transform()->SetParent(object->transform(), false);
    camera = cameraObject->AddComponent<platform::Camera>();
    // Added last, when the canvas parts and the camera child already exist. The setup assigns no
    // static itself, so what the tests read comes from the root.
    object->AddComponent<UIRoot>();
  }
  void TearDown() override {
    UIRoot::offset = {};
    UIRoot::rootCamera = nullptr;
    ToolkitLuaFixture::TearDown();
  }
  platform::Camera* camera = nullptr;
};

TEST_F(UIRootBinderTest, ScriptsReadTheRootAndItsProperties) {
  struct Case {
    const char* expression;
    bool expected;
  };
  // With 2340 x 1080 the rate is 2.1667, above MAX_RATE. At height 750 that is a width of 1625
  // against 1500 at rate 2, and half of the 125 left over is 62.5, which the offset meets within
  // 1e-4.
  const Case cases[] = {
      {"UIRoot.root == GameObject.Find('UIRoot')", true},
      {"UIRoot.rootTransform == UIRoot.root.transform", true},
      {"UIRoot.rootCamera.gameObject == GameObject.Find('UIRoot/Camera')", true},
      {"math.abs(UIRoot.offset.x - 62.49994) < 1e-4 and UIRoot.offset.y == 0", true},
      {"UIRoot.Scale == UIRoot.rootTransform.localScale.x", true},
      {"math.abs(UIRoot.CurrentRate - 2340 / 1080) < 1e-6", true},
      {"math.abs(UIRoot.StandardScale - 2 / 750) < 1e-9", true},
      {"UIRoot.STANDARD_WIDTH == 1334 and UIRoot.STANDARD_HEIGHT == 750 and UIRoot.MAX_RATE == 2", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval<bool>(c.expression), c.expected) << c.expression;
  EXPECT_GT(Eval<double>("UIRoot.Width"), 1600);
}

TEST_F(UIRootBinderTest, ScriptsWriteTheFourWritableStatics) {
  GameObject::Create("Other")->AddComponent<platform::RectTransform>();
  Run("UIRoot.offset = Vector2.New(3, 4)\n"
      "UIRoot.rootCamera = nil\n"
      "UIRoot.root = GameObject.Find('Other')\n"
      "UIRoot.rootTransform = GameObject.Find('Other').transform");
  EXPECT_EQ(UIRoot::offset, platform::Vector2(3, 4));
  EXPECT_FALSE(UIRoot::rootCamera);
  EXPECT_EQ(UIRoot::root.Get(), GameObject::Find("Other"));
  EXPECT_EQ(UIRoot::rootTransform.Get(), GameObject::Find("Other")->transform());
  // Width and the constants can be read, but assigning them raises a script error, whose text
  // ErrorOf returns.
  EXPECT_NE(ErrorOf("UIRoot.Width = 5"), "");
  EXPECT_NE(ErrorOf("UIRoot.STANDARD_WIDTH = 5"), "");
}

}  // namespace
}  // namespace kova
