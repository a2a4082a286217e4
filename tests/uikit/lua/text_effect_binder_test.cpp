// A script sets a sprite-glyph label's text and layout, an outline's pass count and a
// gradient's colours, and the next rebuild shows them.
#include "uikit/lua/text_effect_binder.h"

#include <gtest/gtest.h>

#include "tests/uikit/support/toolkit_lua_fixture.h"
#include "tests/uikit/widgets/atlas_samples.h"
#include "uikit/lua/image_label_binder.h"
#include "uikit/lua/widget_binder.h"
#include "uikit/texteffects/c_outline.h"
#include "uikit/texteffects/gradient.h"
#include "uikit/widgets/c_image_label.h"
#include "uikit/widgets/c_label.h"

namespace kova {
namespace {

class TextEffectBinderTest : public testing::ToolkitLuaFixture {
 protected:
  void SetUp() override {
    ToolkitLuaFixture::SetUp();
    // Labels, image labels and text effects have separate binders, and the scripts here use types
    // from all three.
    BindWidgets(L());
    BindImageLabels(L());
    BindTextEffects(L());
    canvas = MakeCanvas();
  }
  template <class T>
  void Give(const char* name, T* object) {
    Run(std::string("function __with(o) ") + name + " = o end");
    state().FindFunction("__with")->Call(object);
  }

  platform::Canvas* canvas = nullptr;
};

TEST_F(TextEffectBinderTest, AScriptSetsAnImageLabel) {
  // The sprite widths differ, 20 for "1" and 30 for "2", so the length check would notice a glyph
  // measured with the wrong sprite.
  CAtlas* atlas = testing::AddAtlas(host(), "Nums", {{"n1", 20, 20}, {"n2", 30, 20}});
  auto* font = platform::GameObject::Create("Font")->AddComponent<CFont>();
  font->atlas = atlas;
  font->AddSymbol("1", "n1");
  font->AddSymbol("2", "n2");
  auto* label = MakeWidget<CImageLabel>("Score", canvas->transform(), {100, 40});
  Give("label", label);
  Give("font", font);
  Run(R"(
    label.Font = font
    label.Space = 4
    label.Align = CImageLabel.AlignType.Right
    label.Text = "121"
  )");
  // The glyphs of "121" take 20 + 30 + 20 = 70, and two gaps of 4 bring the total to 78; no gap
  // follows the last glyph.
  EXPECT_FLOAT_EQ(Eval<float>("label.totalLength"), 78);
  ASSERT_EQ(label->Glyphs().size(), 3u);
  // Right alignment starts the 78-wide run at 100 - 78 = 22, so the last glyph covers 80 to 100
  // and its centre is at 90.
  EXPECT_FLOAT_EQ(label->Glyphs()[2]->rectTransform()->anchoredPosition().x, 90);
  EXPECT_EQ(Eval<std::string>("label.Text"), "121");
  // Refreshing must replace or reuse the glyphs; appending would leave six.
  Run("label:RefreshLabel()");
  EXPECT_EQ(label->Glyphs().size(), 3u);
  Run("assert(label.SelfTransform == label.transform)");
}

TEST_F(TextEffectBinderTest, AScriptSetsAnOutlineAndAGradient) {
  auto* text = MakeWidget<CLabel>("Title", canvas->transform(), {300, 60});
  text->SetText("ab");
  auto* outline = text->gameObject()->AddComponent<COutline>();
  auto* gradient = text->gameObject()->AddComponent<Gradient>();
  text->Rebuild();
  // The outline is already on the label at this rebuild, and one pass makes the mesh five times as
  // large. Dividing by 5 gives the index count of the bare text.
  const std::size_t plain = text->mesh().indices.size() / 5;
  Give("outline", outline);
  Give("gradient", gradient);
  Run(R"(
    outline.pxNum = 2
    gradient.TopColor = Color.New(1, 0, 0, 1)
    gradient.BottomColor = Color.New(0, 0, 1, 1)
  )");
  EXPECT_EQ(outline->pxNum, 2);
  // The properties are only stored when assigned; the mesh changes with the rebuild in this frame.
  StepFrames(1);
  // Passes multiply rather than add: the second repeats the result of the first, so two give 5 * 5
  // = 25 times the plain count.
  EXPECT_EQ(text->mesh().indices.size(), plain * 25);
  EXPECT_FLOAT_EQ(Eval<float>("gradient.TopColor.r"), 1);
  EXPECT_FLOAT_EQ(Eval<float>("gradient.BottomColor.b"), 1);
  // The gradient runs after the outline: every vertex, outline copies too, takes its colours.
  float top = -1e9f;
  // The highest y is found first because the outline copies push the mesh beyond the plain text's
  // own top edge.
  for (const auto& v : text->mesh().vertices) top = std::max(top, v.position.y);
  for (const auto& v : text->mesh().vertices) {
    // Exact comparison works because `top` was copied from one of these same vertices. Only the
    // top row is pure TopColor; lower vertices are blended towards blue.
    if (v.position.y == top) EXPECT_EQ(v.color, (platform::Color32{255, 0, 0, 255}));
  }
}

}  // namespace
}  // namespace kova
