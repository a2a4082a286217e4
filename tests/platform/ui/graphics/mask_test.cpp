/*
 * Exercises two ways of masking a UI subtree: Mask, seen through the stencil values in the
 * materials graphics render with, and RectMask2D, seen through clip rectangles and culling. Both
 * are also checked for cutting ray casts. The tests build their hierarchies under the ray-cast
 * canvas made in SetUp. Material checks read materialForRendering straight after a change, while
 * clip rectangles and culled flags are read only after StepFrames has run.
 */
#include <gtest/gtest.h>

#include "tests/platform/engine/recorder.h"
#include "tests/platform/ui/ui_fixture.h"

namespace kova::platform {
namespace {

using Names = std::vector<std::string>;
using testing::NearRect;
using testing::Text;

class MaskTest : public testing::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    canvas = MakeRaycastCanvas("Canvas");
  }
  Canvas* canvas = nullptr;
  // The screen point over the canvas's own (0, 0). Tests add canvas offsets to it, so 667 + 120
  // lies 120 units right of the middle.
  const Vector2 centre = {667, 375};
};

TEST_F(MaskTest, StencilMaskTestsTheGraphicsBelowIt) {
  auto* maskImage = MakeGraphic<Image>("Mask", canvas->transform(), {100, 100});
  auto* mask = maskImage->gameObject()->AddComponent<Mask>();
  auto* child = MakeGraphic<Image>("child", maskImage->transform(), {300, 300});
  auto* sibling = MakeGraphic<Image>("sibling", maskImage->transform(), {300, 300});

  // The outermost mask needs no earlier stencil content, so it passes everywhere and replaces the
  // value with 1. Graphics below it then draw only where they find that 1, and Keep leaves it in
  // place for the siblings that follow.
  Material* written = maskImage->materialForRendering();
  EXPECT_EQ(written->GetInt("_Stencil"), 1);
  EXPECT_EQ(written->GetInt("_StencilOp"), static_cast<int>(StencilOp::Replace));
  EXPECT_EQ(written->GetInt("_StencilComp"), static_cast<int>(CompareFunction::Always));
  EXPECT_EQ(written->GetInt("_ColorMask"), ColorWriteMask::All);
  Material* tested = child->materialForRendering();
  EXPECT_EQ(tested->GetInt("_Stencil"), 1);
  EXPECT_EQ(tested->GetInt("_StencilComp"), static_cast<int>(CompareFunction::Equal));
  EXPECT_EQ(tested->GetInt("_StencilOp"), static_cast<int>(StencilOp::Keep));
  EXPECT_EQ(sibling->materialForRendering(), tested) << "one shared copy per stencil state";
  EXPECT_EQ(Graphic::defaultGraphicMaterial()->GetInt("_Stencil"), 0) << "the base is untouched";

  // Hiding the mask's graphic stops only its colour writes. The image is still rendered, since its
  // stencil write is what lets the children show.
  mask->SetShowMaskGraphic(false);
  EXPECT_EQ(maskImage->materialForRendering()->GetInt("_ColorMask"), 0);

  // A second mask below the first narrows it: level 1 writes bit 2 where bit 1 is set.
  auto* innerImage = MakeGraphic<Image>("Inner", child->transform(), {50, 50});
  innerImage->gameObject()->AddComponent<Mask>();
  auto* deep = MakeGraphic<Image>("deep", innerImage->transform());
  // The reference 3 is 1 | 2, but the read mask of 1 reduces the comparison to 3 & 1 = 1, so the
  // inner mask passes wherever the outer one drew. Graphics below it then look for 3, which means
  // inside both.
  Material* innerWritten = innerImage->materialForRendering();
  EXPECT_EQ(innerWritten->GetInt("_Stencil"), 3);
  EXPECT_EQ(innerWritten->GetInt("_StencilComp"), static_cast<int>(CompareFunction::Equal));
  EXPECT_EQ(innerWritten->GetInt("_StencilReadMask"), 1);
  EXPECT_EQ(deep->materialForRendering()->GetInt("_Stencil"), 3);

  deep->SetMaskable(false);
  EXPECT_EQ(deep->materialForRendering(), Graphic::defaultGraphicMaterial());
  // The inner mask is still enabled, but it sits below the child, and only masks above a graphic
  // affect its material.
  mask->SetEnabled(false);
  EXPECT_EQ(child->materialForRendering(), Graphic::defaultGraphicMaterial());
}

TEST_F(MaskTest, MasksNestAtMostAsDeepAsTheStencilHasBitsWithOneWarning) {
  // 40 masks in a chain: the first eight take one stencil bit each, the rest mask nothing and
  // warn once each; a graphic below them all tests the eight bits.
  testing::ConsoleCapture console;
  Transform* parent = canvas->transform();
  std::vector<Image*> masks;
  for (int i = 0; i < 40; ++i) {
    auto* image = MakeGraphic<Image>("m" + std::to_string(i), parent, {100, 100});
    image->gameObject()->AddComponent<Mask>();
    masks.push_back(image);
    parent = image->transform();
  }
  auto* deep = MakeGraphic<Image>("deep", parent);
  // The eighth mask is at depth 7: its reference is 255, all eight bits, and it reads 127, the
  // seven bits of the masks above it. The plain graphic at the end has no bit of its own to write,
  // so it reads all 255.
  EXPECT_EQ(masks[7]->materialForRendering()->GetInt("_Stencil"), 255);
  EXPECT_EQ(masks[7]->materialForRendering()->GetInt("_StencilReadMask"), 127);
  for (int i = 8; i < 40; ++i) EXPECT_EQ(masks[i]->materialForRendering(), Graphic::defaultGraphicMaterial()) << i;
  EXPECT_EQ(deep->materialForRendering()->GetInt("_Stencil"), 255);
  EXPECT_EQ(deep->materialForRendering()->GetInt("_StencilReadMask"), 255);
  // The masks past the eighth have already been asked for a material above. Dirtying them and
  // asking again would double the count if the warning came with each rebuild; 40 - 8 leaves 32.
  for (Image* image : masks) image->SetMaterialDirty();
  for (Image* image : masks) image->materialForRendering();
  EXPECT_EQ(console.Count(LogType::Warning), 32u) << "one warning per mask past the eighth, not one per rebuild";
}

TEST_F(MaskTest, StencilMaskCutsRayCastsToItsRect) {
  auto* maskImage = MakeGraphic<Image>("Mask", canvas->transform(), {100, 100});
  maskImage->gameObject()->AddComponent<Mask>();
  // Keeps the mask's own image out of the hit list. It must still cut the hits of its child: at
  // offset 120 the child reaches to 150 but the mask only to 50.
  maskImage->SetRaycastTarget(false);
  MakeGraphic<Image>("child", maskImage->transform(), {300, 300});
  EXPECT_EQ(HitNames(centre), (Names{"child"}));
  EXPECT_TRUE(HitNames({667 + 120, 375}).empty()) << "inside the child, outside the mask";
}

TEST_F(MaskTest, RectMaskClipsCullsAndCutsRayCasts) {
  RectTransform* viewport = MakeRect("Viewport", canvas->transform());
  viewport->SetSizeDelta({200, 100});
  viewport->gameObject()->AddComponent<RectMask2D>();
  auto* inside = MakeGraphic<Image>("inside", viewport, {50, 50});
  // Centred at 120 and 100 wide, it spans 70 to 170, so it straddles the viewport's right edge at
  // 100. The next graphic spans 280 to 320 and is wholly beyond it, which is what gets it culled.
  auto* across = MakeGraphic<Image>("across", viewport, {100, 40}, {120, 0});
  auto* outside = MakeGraphic<Image>("outside", viewport, {40, 40}, {300, 0});
  RectTransform* strip = MakeRect("Strip", viewport);
  strip->SetSizeDelta({40, 300});
  // The strip covers x from -100 to -60 and y from -150 to 150. Its overlap with the viewport is
  // 40 by 100 starting at (-100, -50), the clip rectangle expected for the graphic inside it.
  strip->SetAnchoredPosition({-80, 0});
  strip->gameObject()->AddComponent<RectMask2D>();
  auto* narrowed = MakeGraphic<Image>("narrowed", strip, {100, 100});
  StepFrames(1);

  // The canvas's space: its centre is (0, 0).
  const Rect viewportRect = {-100, -50, 200, 100};
  EXPECT_TRUE(inside->hasClipRect());
  EXPECT_TRUE(NearRect(inside->clipRect(), viewportRect)) << Text(inside->clipRect());
  EXPECT_FALSE(inside->culled());
  EXPECT_FALSE(across->culled());
  EXPECT_TRUE(outside->culled());
  EXPECT_TRUE(NearRect(narrowed->clipRect(), {-100, -50, 40, 100})) << Text(narrowed->clipRect());

  EXPECT_EQ(HitNames({667 + 90, 375}), (Names{"across"}));
  EXPECT_TRUE(HitNames({667 + 140, 375}).empty()) << "inside 'across', outside the viewport";
  EXPECT_TRUE(HitNames({667 + 300, 375}).empty()) << "culled";

  // Turning the outer mask off must undo its culling and clipping, and widen the strip's clip
  // rectangle back to its full height of 300. The point at offset 300 that missed before now hits.
  viewport->GetComponent<RectMask2D>()->SetEnabled(false);
  StepFrames(1);
  EXPECT_FALSE(outside->culled());
  EXPECT_FALSE(inside->hasClipRect());
  EXPECT_TRUE(NearRect(narrowed->clipRect(), {-100, -150, 40, 300})) << "only its own mask now";
  EXPECT_EQ(HitNames({667 + 300, 375}), (Names{"outside"}));
}

TEST_F(MaskTest, ASortingCanvasBelowARectMaskIsNotClipped) {
  RectTransform* viewport = MakeRect("Viewport", canvas->transform());
  viewport->SetSizeDelta({200, 100});
  viewport->gameObject()->AddComponent<RectMask2D>();
  RectTransform* popup = MakeRect("Popup", viewport);
  popup->gameObject()->AddComponent<Canvas>()->SetOverrideSorting(true);
  // At offset 400 it lies far past the viewport's edge at 100, so it would be culled if the mask
  // reached through the popup's canvas.
  auto* far = MakeGraphic<Image>("far", popup, {40, 40}, {400, 0});
  StepFrames(1);
  EXPECT_FALSE(far->culled());
  EXPECT_FALSE(far->hasClipRect());
}

}  // namespace
}  // namespace kova::platform
