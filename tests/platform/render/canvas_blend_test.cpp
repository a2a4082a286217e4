// Graphics drawn by the canvas with the particle shaders: the additive ones (and their clip
// variants) add their colour over what lies below, the alpha-blended ones mix with it; all of
// them tint by twice their "_TintColor", saturating.
#include <gtest/gtest.h>

#include "tests/platform/render/render_fixture.h"

namespace kova::platform {
namespace {

class CanvasBlendTest : public testing::RenderFixture {};

TEST_F(CanvasBlendTest, ParticleMaterialsBlendByTheirShader) {
  struct Case {
    const char* shader;
    Color32 pixel;
  };
  const Case cases[] = {
      {"Particles/Additive", {128, 0, 255, 255}},  // half the red added onto the blue
      {"UI/Particles/Additive", {128, 0, 255, 255}},
      {"UI/Particles/Alpha Blended", {128, 0, 126, 254}},  // mixed (integer blending)
  };
  Canvas* canvas = MakeCanvas();
  MakeGraphic<Image>("Below", canvas->transform(), {100, 100})->SetColor({0, 0, 1, 1});
  auto* above = MakeGraphic<Image>("Above", canvas->transform(), {20, 20});
  above->SetColor({1, 0, 0, 0.5f});
  for (const Case& c : cases) {
    above->SetMaterial(Object::Create<Material>(Shader::Find(c.shader)));
    const FrameBuffer& frame = Frame();
    EXPECT_EQ(frame.Pixel(80, 60), c.pixel) << c.shader;
    EXPECT_EQ(frame.Pixel(80, 80), (Color32{0, 0, 255, 255})) << c.shader;  // outside the graphic
  }
}

TEST_F(CanvasBlendTest, ParticleMaterialsTintByTwiceTheirTintColor) {
  struct Case {
    const char* name;
    Color graphic;
    Color tintColor;
    Color32 pixel;
  };
  const Case cases[] = {
      {"the grey default leaves the colour", {0.4f, 0.4f, 0.4f, 1}, {0.5f, 0.5f, 0.5f, 0.5f}, {102, 102, 102, 255}},
      {"each channel doubled", {0.4f, 0.4f, 0.4f, 1}, {1, 0.5f, 0.25f, 0.5f}, {204, 102, 51, 255}},
      {"past one saturates", {0.8f, 0.8f, 0.8f, 1}, {1, 1, 0.5f, 0.5f}, {255, 255, 204, 255}},
      {"the alpha too", {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 0.25f}, {128, 128, 128, 255}},
  };
  Canvas* canvas = MakeCanvas();
  MakeGraphic<Image>("Below", canvas->transform(), {100, 100})->SetColor({0, 0, 0, 1});
  auto* above = MakeGraphic<Image>("Above", canvas->transform(), {20, 20});
  for (const Case& c : cases) {
    above->SetColor(c.graphic);
    auto* material = Object::Create<Material>(Shader::Find("UI/Particles/Alpha Blended"));
    material->SetColor("_TintColor", c.tintColor);
    above->SetMaterial(material);
    const Color32 p = Frame().Pixel(80, 60);
    EXPECT_NEAR(p.r, c.pixel.r, 1) << c.name;
    EXPECT_NEAR(p.g, c.pixel.g, 1) << c.name;
    EXPECT_NEAR(p.b, c.pixel.b, 1) << c.name;
  }
}

}  // namespace
}  // namespace kova::platform
