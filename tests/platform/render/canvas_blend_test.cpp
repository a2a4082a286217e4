// Graphics drawn by the canvas with the particle shaders: the additive ones (and their clip
// variants) add their colour over what lies below, the alpha-blended ones mix with it.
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

}  // namespace
}  // namespace kova::platform
