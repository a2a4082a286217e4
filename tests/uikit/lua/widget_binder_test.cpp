/*
 * Drives the sprite, texture, label and font widgets through their Lua bindings. Each test creates
 * a widget in C++, hands it to a script body as `w`, and then checks the widget itself and the
 * globals the script left behind. The test host supplies the atlas and texture that the paths
 * name, and counts the references to them.
 */
#include "uikit/lua/widget_binder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/main_thread_queue.h"
#include "platform/lua.h"
#include "platform/tween.h"
#include "tests/uikit/support/toolkit_fixture.h"
#include "tests/uikit/widgets/atlas_samples.h"
#include "uikit/widgets/c_font.h"
#include "uikit/widgets/c_label.h"
#include "uikit/widgets/c_sprite.h"
#include "uikit/widgets/c_texture.h"

namespace kova {
namespace {

using platform::LuaState;

// A real Lua state with the platform's and the widgets' bindings, over the toolkit fixture.
class WidgetBinderTest : public testing::ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    platform::MainThreadQueue::MarkMainThread();
    state = std::make_unique<LuaState>();
    platform::BindLua(state->L());
    BindWidgets(state->L());
    canvas = MakeCanvas();
  }
  void TearDown() override {
    // The Lua state is closed before the base teardown, so whatever it still holds is let go while
    // the fixture stands.
    state.reset();
    ToolkitFixture::TearDown();
  }
  // Runs `body` as a function of the object `w`.
  template <class T>
  void RunWith(T* w, const std::string& body) {
    // The body is compiled as the global function __test, then fetched and called with the object.
    // Names assigned in the body without `local` become globals, which is how a later DoString can
    // assert on them.
    state->DoString("function __test(w)\n" + body + "\nend");
    state->FindFunction("__test")->Call(w);
  }

  std::unique_ptr<LuaState> state;
  platform::Canvas* canvas = nullptr;
};

TEST_F(WidgetBinderTest, ASpriteIsDrivenByPathSizeGrayAndHandlers) {
  testing::AddAtlas(host(), "common", {{"a", 40, 20}});
  auto* sprite = MakeWidget<CSprite>("Icon", canvas->transform());
  // The size handler is added before Path is set, because the sprite arrives within that
  // assignment: the width of 40 is already read a few lines further on. "common.a" names the atlas
  // and then the sprite.
  RunWith(sprite, R"(
    reported = nil
    w:AddNativeSize(function(size) reported = size end)
    w.Path = "common.a"
    w.Gray = true
    w.raycastConsiderAlpha = true
    name, width, gray = w.SpriteName, w.Width, w.Gray
    w.Alpha = 0.5
    fade = w:DOFade(0, 1)
  )");
  EXPECT_EQ(sprite->sprite()->name(), "a");
  EXPECT_TRUE(sprite->Gray());
  EXPECT_TRUE(sprite->raycastConsiderAlpha);
  // No frame has passed since DOFade began, so the alpha is still the 0.5 set before it.
  EXPECT_EQ(sprite->Alpha(), 0.5f);
  EXPECT_TRUE(platform::Tweens::IsTweening(sprite));
  state->DoString("assert(name == 'a' and width == 40 and gray == true)");
  state->DoString("assert(reported.x == 40 and reported.y == 20)");
}

TEST_F(WidgetBinderTest, ATextureLoadsThroughItsPathAndCallsBack) {
  host().AddTexture("ui/bg", platform::Object::Create<platform::Texture2D>(4, 2));
  auto* texture = MakeWidget<CTexture>("Picture", canvas->transform());
  // The callback and autoSnap are set before Path for the same reason: the load completes inside
  // the assignment. The name comparison ignores case and the ".ab" ending.
  RunWith(texture, R"(
    calls = 0
    w:SetLoadCompleteBack(function(vo) calls = calls + 1 end)
    w.autoSnap = true
    w.Path = "ui/bg"
    size = w.Size
    same = CTexture.ABNameEqual("ui/bg", "UI/BG.ab")
  )");
  EXPECT_NE(texture->texture(), nullptr);
  state->DoString("assert(calls == 1 and size.x == 4 and size.y == 2 and same == true)");
  EXPECT_EQ(host().references("ui/bg"), 1);
}

TEST_F(WidgetBinderTest, ALabelTypesAndStopsWithTheDefaultsLeftOut) {
  auto* label = MakeWidget<CLabel>("Label", canvas->transform(), {100, 24});
  RunWith(label, R"(
    w:PlayDialogicText("hello")
    over = w.IsOver
  )");
  StepFrames(30);
  // Stopping shows the whole text, however far the typing has come by then.
  RunWith(label, "w:StopDialogicText()\nshown = w.ShowText");
  EXPECT_EQ(label->text(), "hello");
  state->DoString("assert(shown == 'hello')");
}

TEST_F(WidgetBinderTest, AFontsSymbolsAreEditedAndMatchedFromTheScript) {
  auto* font = platform::GameObject::Create("Digits")->AddComponent<CFont>();
  // Both keys fit the text at position 0, and the answer is 'one', from the key "1" that was added
  // first, not 'ten'. Key order matters to anyone who edits the symbols.
  RunWith(font, R"(
    w:AddSymbol("1", "one")
    w:AddSymbol("10", "ten")
    match = w:MatchSymbol("10", 0, 2)
    keys = w.keyList
  )");
  EXPECT_EQ(font->keyList, (std::vector<std::string>{"1", "10"}));
  state->DoString("assert(match == 'one' and #keys == 2 and keys[2] == '10')");
}

}  // namespace
}  // namespace kova
