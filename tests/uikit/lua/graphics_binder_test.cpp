// Scripts driving the custom UI graphics: an effect told to sort again after the script hung
// a renderer below it, and a polygon drawn from a script.
#include "uikit/lua/graphics_binder.h"

#include <gtest/gtest.h>

#include "platform/render.h"
#include "tests/uikit/support/toolkit_lua_fixture.h"
#include "uikit/graphics/c_effect.h"
#include "uikit/graphics/c_polygon_graphic.h"

namespace kova {
namespace {

class GraphicsBinderTest : public testing::ToolkitLuaFixture {
 protected:
  void SetUp() override {
    ToolkitLuaFixture::SetUp();
    BindGraphics(L());
    canvas = MakeCanvas();
    // A base order other than 0 tells a sorted renderer apart from one still at its default.
    canvas->SetSortingOrder(10);
  }
  template <class T>
  void Give(const char* name, T* object) {
    Run(std::string("function __with(o) ") + name + " = o end");
    state().FindFunction("__with")->Call(object);
  }
  platform::Canvas* canvas = nullptr;
};

TEST_F(GraphicsBinderTest, AScriptAddsARendererAndSetsTheEffectDirty) {
  auto* effect = MakeWidget<CEffect>("Effect", canvas->transform());
  // This frame lets the effect settle before the renderer exists, so the later sort cannot be the
  // effect's first one.
  StepFrames(1);
  auto* fx = platform::GameObject::Create("Fx");
  fx->transform()->SetParent(effect->transform(), false);
  auto* renderer = fx->AddComponent<platform::MeshRenderer>();
  Give("effect", effect);
  // Hanging a renderer below the effect does not trigger a sort by itself: a whole frame passes
  // and its order is still 0.
  StepFrames(1);
  EXPECT_EQ(renderer->sortingOrder(), 0);
  Run("effect:SetDirty()");
  StepFrames(1);
  // The renderer lands one above the canvas, 10 + 1 = 11, while the effect itself keeps reporting
  // the canvas's 10.
  EXPECT_EQ(renderer->sortingOrder(), 11);
  EXPECT_EQ(Eval<int>("effect.sortingOrder"), 10);
  EXPECT_FALSE(Eval<bool>("effect.asParticleGraphic"));
}

TEST_F(GraphicsBinderTest, AScriptDrawsAPolygon) {
  auto* polygon = MakeWidget<CPolygonGraphic>("Polygon", canvas->transform());
  Give("polygon", polygon);
  Run("polygon:DrawPolygon(4, {1, 0.5, 1, 0.5}, 45)");
  EXPECT_EQ(polygon->sides, 4);
  EXPECT_FLOAT_EQ(polygon->rotation, 45);
  EXPECT_EQ(polygon->VerticesDistances, (std::vector<float>{1, 0.5f, 1, 0.5f}));
  // Without a distance table the five sides all start at 1, so none of the earlier 0.5 values
  // survive. Corner indices count from 0, unlike Lua tables, so index 0 changes the first entry.
  Run("polygon:DrawPolygon(5) polygon:SetVerticeDistance(0, 0.25) polygon.fill = false");
  EXPECT_EQ(polygon->VerticesDistances, (std::vector<float>{0.25f, 1, 1, 1, 1}));
  EXPECT_FALSE(polygon->fill);
  // A negative side count surfaces as a Lua error in the calling script.
  EXPECT_NE(ErrorOf("polygon:DrawPolygon(-1)"), "");
}

}  // namespace
}  // namespace kova
