// The particle graphic over a real particle system: the set-up (the system's renderer hidden,
// the graphic's clipping material, the texture), start values converted once and back, quads
// axis-aligned and rotated, the texture-sheet frame at half life, and particles moving while
// the game's time scale is 0.
#include "uikit/graphics/c_particle_graphic.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render.h"
#include "tests/uikit/support/toolkit_fixture.h"
#include "uikit/root/ui_root.h"

namespace kova {
namespace {

using platform::Particle;
using platform::ParticleSystem;
using platform::ParticleSystemRenderer;
using platform::Vector3;

// Sets up a particle system whose particles come from the tests themselves, so the vertices the
// graphic builds can be worked out by hand. MakeGraphic assembles system, renderer, material and
// graphic on one object; Emit then adds particles, and Rebuild or a frame step turns them into
// four vertices each. The tests read the resulting mesh and the system's changed settings.
class CParticleGraphicTest : public testing::ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    canvas = MakeCanvas();
  }
  // The time scale is global and one test sets it to 0, so it is put back here even when that test
  // fails half way.
  void TearDown() override {
    platform::Time::SetTimeScale(1);
    ToolkitFixture::TearDown();
  }
  // A system (held still, no emission of its own) with a renderer drawing `shader`, then the graphic.
  CParticleGraphic* MakeGraphic(const char* shader = "Particles/Additive") {
    platform::RectTransform* rect = MakeRect("Fx", canvas->transform(), {200, 200});
    // The object stays inactive until everything is in place. A graphic that is enabled without a
    // particle system disables itself, so adding the parts to an active object in another order
    // could leave it off.
    rect->gameObject()->SetActive(false);
    system = rect->gameObject()->AddComponent<ParticleSystem>();
    // With emission off, the vertex counts depend on nothing but the particles the test emits.
    system->emission.enabled = false;
    auto* renderer = rect->gameObject()->AddComponent<ParticleSystemRenderer>();
    material = platform::Object::Create<platform::Material>(platform::Shader::Find(shader));
    texture = platform::Object::Create<platform::Texture2D>(8, 8);
    material->SetMainTexture(texture);
    renderer->SetSharedMaterial(material);
    auto* graphic = rect->gameObject()->AddComponent<CParticleGraphic>();
    rect->gameObject()->SetActive(true);
    return graphic;
  }
  // By default the remaining life equals the full lifetime, so a particle starts with its whole
  // life ahead of it.
  void Emit(float x, float y, float size, float rotation, float remaining = 1, float lifetime = 1) {
    Particle p;
    p.position = {x, y, 0};
    p.startSize = size;
    p.rotation = rotation;
    p.startColor = {10, 20, 30, 40};
    p.remainingLifetime = remaining;
    p.startLifetime = lifetime;
    system->Emit(p);
  }
  static void ExpectAt(const platform::UIVertex& v, float x, float y) {
    EXPECT_NEAR(v.position.x, x, 1e-3);
    EXPECT_NEAR(v.position.y, y, 1e-3);
  }

  platform::Canvas* canvas = nullptr;
  ParticleSystem* system = nullptr;
  platform::Material* material = nullptr;
  platform::Texture2D* texture = nullptr;
};

TEST_F(CParticleGraphicTest, TheSystemsRendererIsHiddenAndTheGraphicDrawsWithAClipShader) {
  CParticleGraphic* graphic = MakeGraphic();
  auto* renderer = graphic->GetComponent<ParticleSystemRenderer>();
  EXPECT_EQ(renderer->sharedMaterial(), CParticleGraphic::CommonMaterial());
  EXPECT_EQ(CParticleGraphic::CommonMaterial()->shader()->name(), "UI/Particles/Hidden");
  EXPECT_EQ(CParticleGraphic::CommonMaterial()->hideFlags(), 60);
  ASSERT_NE(graphic->ownMaterial(), nullptr);
  EXPECT_EQ(graphic->ownMaterial()->shader()->name(), "UI/Particles/Additive");
  EXPECT_EQ(graphic->ownMaterial(), material) << "the renderer's material itself takes the clip variant";
  EXPECT_EQ(graphic->mainTexture(), texture);

  // Resetting gives the renderer the graphic's own material in place of the shared hidden one.
  // This is the object it began with, as the check above shows.
  graphic->ResetParticleSystem();
  EXPECT_EQ(renderer->sharedMaterial(), graphic->ownMaterial());
}

TEST_F(CParticleGraphicTest, StartValuesAreConvertedOnceAndBack) {
  CParticleGraphic* graphic = MakeGraphic();
  const float scale = UIRoot::StandardScale();
  // The system starts with speed 5 and size 1, and enabling the graphic divides both by the
  // standard scale. The second Initialize must not divide again, and the reset multiplies back,
  // with a small tolerance for rounding.
  EXPECT_FLOAT_EQ(system->main.startSpeed, 5 / scale);
  EXPECT_FLOAT_EQ(system->main.startSize, 1 / scale);
  EXPECT_TRUE(graphic->Initialize());
  EXPECT_FLOAT_EQ(system->main.startSpeed, 5 / scale);
  graphic->ResetParticleSystem();
  EXPECT_NEAR(system->main.startSpeed, 5, 1e-4);
  EXPECT_NEAR(system->main.startSize, 1, 1e-4);
}

TEST_F(CParticleGraphicTest, QuadsAreAxisAlignedUnlessRotated) {
  CParticleGraphic* graphic = MakeGraphic();
  // Half of size 8 is 4, so the corners lie at x 6 and 14 and y 16 and 24. The rotation of 0.3 is
  // too small to count: turning by even 0.3 degrees would move a corner by about 0.02, far beyond
  // the tolerance of 0.001.
  Emit(10, 20, 8, 0.3f);
  Emit(0, 0, 8, 90);
  graphic->Rebuild();
  const auto& v = graphic->mesh().vertices;
  ASSERT_EQ(v.size(), 8u);
  // Corners run bottom-left, top-left, top-right, bottom-right. The second particle's quad begins
  // at vertex 4.
  ExpectAt(v[0], 6, 16);
  ExpectAt(v[1], 6, 24);
  ExpectAt(v[2], 14, 24);
  ExpectAt(v[3], 14, 16);
  EXPECT_EQ(v[0].color, (platform::Color32{10, 20, 30, 40}));
  EXPECT_EQ(v[1].uv0, (platform::Vector2{0, 1}));
  // Turned by 90 degrees (clockwise on screen): the first corner moves from bottom-left to top-left.
  ExpectAt(v[4], -4, 4);
  ExpectAt(v[5], 4, 4);
  ExpectAt(v[6], 4, -4);
  ExpectAt(v[7], -4, -4);
}

TEST_F(CParticleGraphicTest, ATextureSheetFrameFollowsTheParticlesLife) {
  CParticleGraphic* graphic = MakeGraphic();
  system->textureSheetAnimation.enabled = true;
  system->textureSheetAnimation.numTilesX = 4;
  system->textureSheetAnimation.numTilesY = 2;
  // MakeGraphic enabled the graphic while the sheet was still off, so it is initialised again
  // after the tile settings change.
  ASSERT_TRUE(graphic->Initialize());
  Emit(0, 0, 2, 0, 1, 2);  // half its life gone: frame 4 of 8, column 0, row 1
  graphic->Rebuild();
  const auto& v = graphic->mesh().vertices;
  ASSERT_EQ(v.size(), 4u);
  // A tile is 1/4 wide and 1/2 high. Column 0 covers u 0 to 0.25, and row 1 covers v 0.5 to 1, so
  // rows count upwards from v 0.
  EXPECT_EQ(v[0].uv0, (platform::Vector2{0, 0.5f}));
  EXPECT_EQ(v[2].uv0, (platform::Vector2{0.25f, 1}));
}

TEST_F(CParticleGraphicTest, ParticlesMoveWhileTheTimeScaleIsZero) {
  CParticleGraphic* graphic = MakeGraphic();
  Particle p;
  p.velocity = {60, 0, 0};
  // A life of 100 keeps the particle alive through the stepped frames, so its quad is there to be
  // measured.
  p.remainingLifetime = p.startLifetime = 100;
  system->Emit(p);
  platform::Time::SetTimeScale(0);
  StepFrames(2);
  ASSERT_EQ(graphic->mesh().vertices.size(), 4u);
  // At time scale 0 scaled time stands still, so this movement has to come from unscaled time. The
  // system itself reports that it is paused.
  EXPECT_GT(graphic->mesh().vertices[0].position.x, 0.5f);
  EXPECT_TRUE(system->isPaused());
}

// A bare widget has no system to draw. Initialize must report false and mainTexture must return
// null instead of reaching through a missing system.
TEST_F(CParticleGraphicTest, WithoutAParticleSystemTheGraphicDisablesItself) {
  auto* graphic = MakeWidget<CParticleGraphic>("Empty", canvas->transform());
  EXPECT_FALSE(graphic->enabled());
  EXPECT_FALSE(graphic->Initialize());
  EXPECT_EQ(graphic->mainTexture(), nullptr);
}

}  // namespace
}  // namespace kova
