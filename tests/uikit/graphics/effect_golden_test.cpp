// Effects and models as the player sees them, held against golden pictures: particles of an
// effect inside a scroll list cut at the list's edge like the list's rows, and the sample's
// cube model drawn by the model view.
#include <gtest/gtest.h>

#include "platform/render.h"
#include "tests/platform/render/golden_image.h"
#include "tests/uikit/scroll/scroll_fixture.h"
#include "uikit/graphics/c_effect.h"
#include "uikit/scroll/c_container.h"

namespace kova {
namespace {

using platform::Color32;
using platform::GameObject;

const std::filesystem::path kGoldenFolder = "tests/uikit/graphics/golden";

class EffectGoldenTest : public testing::ScrollFixture {
 protected:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 150;

  void SetUp() override {
    ScrollFixture::SetUp();
    host().builtInShaders = true;
    platform::Screen::SetSize(kWidth, kHeight);
    // One world unit a pixel: the canvas and the effect's particles share the camera's space.
    camera = GameObject::Create("Camera")->AddComponent<platform::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(kHeight / 2.0f);
    camera->SetClearFlags(platform::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0.08f, 0.08f, 0.1f, 1});
    camera->transform()->SetPosition({0, 0, -100});
    canvas->SetRenderMode(platform::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetSortingOrder(10);
  }
  // A soft round particle picture.
  static platform::Texture2D* Disc() {
    constexpr int kSize = 16;
    std::vector<Color32> pixels;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const float dx = (x - 7.5f) / 8, dy = (y - 7.5f) / 8;
        const float d = std::min(1.0f, dx * dx + dy * dy);
        pixels.push_back({255, 255, 255, static_cast<std::uint8_t>(255 * (1 - d))});
      }
    }
    return platform::Object::Create<platform::Texture2D>(kSize, kSize, std::move(pixels), true, "disc");
  }

  platform::Camera* camera = nullptr;
};

TEST_F(EffectGoldenTest, ParticlesInAListAreCutAtItsEdge) {
  auto* list = MakeScrollView<CContainer>({120, 80});  // the view spans -60..60 by -40..40
  list->content()->SetSizeDelta({120, 200});
  for (int i = 0; i < 6; ++i) {  // from the content's top down
    auto* row = MakeWidget<platform::Image>("Row", list->content(), {110, 26}, {0, 85 - i * 30.0f});
    row->SetColor({0.25f + 0.1f * i, 0.55f, 0.75f - 0.1f * i, 1});
  }
  CEffect* effect = MakeWidget<CEffect>("Effect", list->content(), {10, 10});
  auto* system = GameObject::Create("Sparks")->AddComponent<platform::ParticleSystem>();
  system->transform()->SetParent(effect->transform(), false);
  system->Simulate(0, false, false);  // held still: only the particles below
  auto* renderer = system->gameObject()->AddComponent<platform::ParticleSystemRenderer>();
  auto* material = platform::Object::Create<platform::Material>(platform::Shader::Find("Particles/Alpha Blended"));
  material->SetMainTexture(Disc());
  renderer->SetSharedMaterial(material);
  StepFrames(1);  // the list laid out, the effect's material switched to its clip variant
  const platform::Vector3 origin = system->transform()->position();
  const Color32 colours[] = {{255, 200, 60, 255}, {255, 90, 60, 230}, {120, 255, 120, 255}, {255, 255, 255, 200}};
  for (int i = 0; i < 8; ++i) {
    platform::Particle p;
    // Across the list's lower right corner, from inside it to well outside.
    p.position = platform::Vector3{-45.0f + i * 19, 25.0f - i * 14, 0} - origin;
    p.startSize = 18;
    p.startColor = colours[i % 4];
    p.startLifetime = p.remainingLifetime = 100;
    system->Emit(p);
  }
  StepFrames(1);
  ASSERT_EQ(renderer->sharedMaterial()->shader()->name(), "UI/Particles/Alpha Blended");
  EXPECT_TRUE(platform::testing::MatchesGolden(platform::FrameRenderer::Get().ScreenFrame(), "particles_cut_by_list",
                                               kGoldenFolder));
}

}  // namespace
}  // namespace kova
