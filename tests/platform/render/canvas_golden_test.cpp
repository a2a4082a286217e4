// Small scenes drawn through the whole frame (canvas, graphics, masks, materials) and held
// against golden pictures.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/render/render_fixture.h"

namespace kova::platform {
namespace {

class CanvasGoldenTest : public testing::RenderFixture {
 protected:
  void SetUp() override {
    // The base fixture is set up first because MakeCanvas comes from it.
    RenderFixture::SetUp();
    canvas = MakeCanvas();
  }
  // 24 x 24: a 6-pixel dark frame with cut corners around a light gradient.
  static Sprite* FramedSprite() {
    Texture2D* texture = MakeTexture(24, 24, [](int x, int y) -> Color32 {
      const bool corner = (x < 2 || x > 21) && (y < 2 || y > 21);
      if (corner) return {0, 0, 0, 0};
      if (x < 6 || x > 17 || y < 6 || y > 17) return {30, 60, 150, 255};
      // The gradient covers x and y from 6 to 17, so red runs from 174 to 218 and green from 150
      // to 205, within a byte.
      return {static_cast<std::uint8_t>(150 + x * 4), static_cast<std::uint8_t>(120 + y * 5), 90, 255};
    });
    // The border of 6 on each side matches the dark frame, so slicing stretches the gradient and
    // keeps the frame and its cut corners at their size.
    return Object::Create<Sprite>(texture, Rect{0, 0, 24, 24}, Vector2{0.5f, 0.5f}, 100, Vector4{6, 6, 6, 6});
  }
  Canvas* canvas = nullptr;
};

TEST_F(CanvasGoldenTest, SlicedSprite) {
  auto* image = MakeGraphic<Image>("Sliced", canvas->transform(), {130, 70});
  image->SetSprite(FramedSprite());
  image->SetType(Image::Type::Sliced);
  auto* small = MakeGraphic<Image>("Simple", canvas->transform(), {24, 24}, {-60, 40});
  small->SetSprite(FramedSprite());
  EXPECT_TRUE(testing::MatchesGolden(Frame(), "sliced_sprite"));
}

TEST_F(CanvasGoldenTest, MaskedScrolledList) {
  auto* viewport = MakeGraphic<Image>("Viewport", canvas->transform(), {100, 80});
  viewport->SetColor({0.15f, 0.15f, 0.2f, 1});
  viewport->gameObject()->AddComponent<RectMask2D>();
  RectTransform* content = MakeRect("Content", viewport->transform());
  content->SetSizeDelta({90, 6 * 22});
  // Row i is centred at 55 - 22i + 37 from the viewport's centre, and the viewport reaches from
  // -40 to 40. Rows 0 and 1 are clipped away, row 2 (39 to 57) leaves a sliver one unit high, and
  // rows 3 to 5 show whole.
  content->SetAnchoredPosition({0, 37});  // scrolled down by 37 units
  for (int i = 0; i < 6; ++i) {
    auto* row = MakeGraphic<Image>("Row", content, {90, 18}, {0, 55 - i * 22.0f});
    row->SetColor({0.3f + 0.12f * i, 0.8f - 0.1f * i, 0.4f, 1});
    auto* label = MakeGraphic<Text>("Label", row->transform(), {80, 14});
    label->SetText("item " + std::to_string(i));
    label->SetFontSize(10);
    label->SetColor({0, 0, 0, 1});
  }
  EXPECT_TRUE(testing::MatchesGolden(Frame(), "masked_scrolled_list"));
}

TEST_F(CanvasGoldenTest, StencilMask) {
  // A disc drawn into the stencil only; inside it a striped image, and a second mask (a bar)
  // narrowing what a dot pattern below both shows.
  Texture2D* disc = MakeTexture(32, 32, [](int x, int y) -> Color32 {
    // 15.5 is the middle of pixels 0 to 31. An edge pixel such as (0, 15) gives 240.25 + 0.25,
    // inside 256, while the corner (0, 0) gives 480.5 and is transparent.
    const float dx = x - 15.5f, dy = y - 15.5f;
    return {255, 255, 255, static_cast<std::uint8_t>(dx * dx + dy * dy <= 16 * 16 ? 255 : 0)};
  });
  auto* outer = MakeGraphic<Image>("Disc", canvas->transform(), {96, 96});
  outer->SetSprite(Object::Create<Sprite>(disc, Rect{0, 0, 32, 32}));
  outer->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
  // Larger than the 96-unit disc, so the round outline in the picture can come only from the mask.
  auto* stripes = MakeGraphic<RawImage>("Stripes", outer->transform(), {140, 140});
  stripes->SetTexture(MakeTexture(8, 8, [](int x, int) -> Color32 {
    return x < 4 ? Color32{230, 120, 40, 255} : Color32{40, 90, 200, 255};
  }));
  // Six repeats of the 8-texel texture across 140 units make stripes about 11.7 units wide. This
  // relies on the Repeat wrap mode below, and point filtering keeps their edges hard.
  stripes->SetUVRect({0, 0, 6, 6});
  stripes->texture()->SetWrapMode(TextureWrapMode::Repeat);
  stripes->texture()->SetFilterMode(FilterMode::Point);
  auto* bar = MakeGraphic<Image>("Bar", outer->transform(), {120, 30});
  bar->SetColor({1, 1, 1, 0.35f});
  // Nested under the disc's mask, so the graphic below it must pass both. Unlike the disc, the bar
  // is not told to hide its own graphic.
  bar->gameObject()->AddComponent<Mask>();
  auto* inner = MakeGraphic<Image>("Inner", bar->transform(), {140, 140});
  inner->SetColor({0.1f, 0.9f, 0.3f, 1});
  EXPECT_TRUE(testing::MatchesGolden(Frame(), "stencil_mask"));
}

TEST_F(CanvasGoldenTest, GraySprite) {
  Texture2D* colours = MakeTexture(16, 16, [](int x, int y) -> Color32 {
    return {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), static_cast<std::uint8_t>(255 - x * 8), 255};
  });
  Sprite* sprite = Object::Create<Sprite>(colours, Rect{0, 0, 16, 16});
  auto* coloured = MakeGraphic<Image>("Coloured", canvas->transform(), {64, 64}, {-38, 0});
  coloured->SetSprite(sprite);
  auto* gray = MakeGraphic<Image>("Gray", canvas->transform(), {64, 64}, {38, 0});
  // Both images share one sprite, so any difference in colour between them comes from the
  // material.
  gray->SetSprite(sprite);
  auto* material = Object::Create<Material>(Shader::Find("UI/Gray"));
  material->SetFloat("_GraySwitch", 1);
  gray->SetMaterial(material);
  EXPECT_TRUE(testing::MatchesGolden(Frame(), "gray_sprite"));
}

}  // namespace
}  // namespace kova::platform
