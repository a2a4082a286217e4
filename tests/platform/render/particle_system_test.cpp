// The particle system and its renderer: seeded emission (burst, rate, cone), self-stepping on
// scaled time until Simulate takes over, lifetimes and the maximum count; camera-facing quads
// drawn through an orthographic camera, the hidden shader, the clip variants' world
// rectangle (unbounded until set), and additive blending.
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/render/render_fixture.h"

namespace kova::platform {
namespace {

class ParticleSystemTest : public testing::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);  // 12 pixels per unit on the 160 x 120 screen
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0, 0, 0, 1});
    camera->transform()->SetPosition({0, 0, -5});
  }
  static ParticleSystem* MakeSystem(const char* name, int burst = 5, float rate = 0) {
    auto* system = GameObject::Create(name)->AddComponent<ParticleSystem>();
    system->emission.startBurst = burst;
    system->emission.rateOverTime = rate;
    return system;
  }
  static std::vector<Particle> ParticlesOf(const ParticleSystem& system) {
    std::vector<Particle> out(static_cast<std::size_t>(system.particleCount()));
    out.resize(static_cast<std::size_t>(system.GetParticles(out)));
    return out;
  }
  // A red particle of size 2 at the origin, drawn with a material of `shader`.
  ParticleSystem* RedParticle(const char* shader) {
    ParticleSystem* system = MakeSystem("Fx", 0);
    system->Simulate(0, false, false);  // held still: only the particle below
    Particle p;
    p.startSize = 2;
    p.startColor = {255, 0, 0, 255};
    p.startLifetime = p.remainingLifetime = 100;
    system->Emit(p);
    auto* renderer = system->gameObject()->AddComponent<ParticleSystemRenderer>();
    renderer->SetSharedMaterial(Object::Create<Material>(Shader::Find(shader)));
    return system;
  }

  Camera* camera = nullptr;
};

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
  ParticleSystem* a = MakeSystem("A", 5, 30);
  ParticleSystem* b = MakeSystem("B", 5, 30);
  StepFrames(3);
  const auto pa = ParticlesOf(*a), pb = ParticlesOf(*b);
  ASSERT_EQ(pa.size(), 6u);  // the burst, and one of the rate's in three frames of 1/60 s
  for (std::size_t i = 0; i < pa.size(); ++i) EXPECT_EQ(pa[i].position, pb[i].position) << i;
  for (const Particle& p : pa) EXPECT_GT(p.velocity.y, 0);  // the cone opens upwards
}

TEST_F(ParticleSystemTest, SimulateTakesOverFromTheFrames) {
  ParticleSystem* system = MakeSystem("Fx", 1);
  Time::SetTimeScale(0);
  StepFrames(2);
  ASSERT_EQ(system->particleCount(), 1);
  const Vector3 still = ParticlesOf(*system)[0].position;
  EXPECT_EQ(still, ParticlesOf(*system)[0].position);
  Time::SetTimeScale(1);
  StepFrames(1);
  const Vector3 moved = ParticlesOf(*system)[0].position;
  EXPECT_NE(moved, still);  // scaled time steps it
  system->Simulate(0.5f, false, false);
  const Vector3 simulated = ParticlesOf(*system)[0].position;
  EXPECT_NEAR(simulated.y - moved.y, ParticlesOf(*system)[0].velocity.y * 0.5f, 1e-4);
  StepFrames(3);
  EXPECT_EQ(ParticlesOf(*system)[0].position, simulated);  // from now on only Simulate moves it
  EXPECT_TRUE(system->isPaused());
}

TEST_F(ParticleSystemTest, ParticlesLiveTheirLifetimeUpToTheMaximumCount) {
  ParticleSystem* system = MakeSystem("Fx", 50);
  system->main.maxParticles = 20;
  system->main.startLifetime = 0.25f;
  system->Simulate(0.1f, false, true);
  EXPECT_EQ(system->particleCount(), 20);
  system->Simulate(0.2f, false, false);
  EXPECT_EQ(system->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesAreDrawnAsQuadsFacingTheCamera) {
  RedParticle("Particles/Alpha Blended");
  const FrameBuffer& frame = Frame();
  EXPECT_EQ(frame.Pixel(80, 60), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(frame.Pixel(90, 70), (Color32{255, 0, 0, 255}));  // inside the 24-pixel square
  EXPECT_EQ(frame.Pixel(94, 60), (Color32{0, 0, 0, 255}));
}

TEST_F(ParticleSystemTest, TheHiddenShaderDrawsNothingAndClipVariantsCutToTheirRectangle) {
  ParticleSystem* system = RedParticle("UI/Particles/Hidden");
  EXPECT_EQ(Frame().Pixel(80, 60), (Color32{0, 0, 0, 255}));

  auto* renderer = system->GetComponent<ParticleSystemRenderer>();
  auto* clip = Object::Create<Material>(Shader::Find("UI/Particles/Alpha Blended"));
  renderer->SetSharedMaterial(clip);
  EXPECT_EQ(Frame().Pixel(90, 60), (Color32{255, 0, 0, 255}));  // unbounded until set
  clip->SetFloat("_MaxX", 0);
  const FrameBuffer& cut = Frame();
  EXPECT_EQ(cut.Pixel(75, 60), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(cut.Pixel(85, 60), (Color32{0, 0, 0, 255}));
  clip->SetFloat("_MinY", 0.5f);  // the world rectangle's bottom, 6 pixels above the middle
  const FrameBuffer& corner = Frame();
  EXPECT_EQ(corner.Pixel(75, 60), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(corner.Pixel(75, 68), (Color32{255, 0, 0, 255}));
}

// Two half-transparent red particles over one another on a half-transparent blue background.
TEST_F(ParticleSystemTest, AdditiveShadersAddTheColourByItsAlphaAndKeepTheStoredAlpha) {
  struct Case {
    const char* shader;
    Color32 overlap;
  };
  const Case cases[] = {
      {"Particles/Additive", {200, 0, 255, 128}},     // 0 + 100 + 100 red; blue and alpha kept
      {"UI/Particles/Additive", {200, 0, 255, 128}},  // the clip variant blends like its namesake
      {"Particles/Alpha Blended", {150, 0, 62, 222}},  // mixed: the red over the blue
  };
  camera->SetBackgroundColor({0, 0, 1, 0.5f});
  for (const Case& c : cases) {
    ParticleSystem* system = RedParticle(c.shader);
    Particle p;
    p.startSize = 2;
    p.startColor = {200, 0, 0, 128};
    p.startLifetime = p.remainingLifetime = 100;
    system->Clear();
    system->Emit(p);
    system->Emit(p);
    EXPECT_EQ(Frame().Pixel(80, 60), c.overlap) << c.shader;
    Object::DestroyImmediate(system->gameObject());
  }
  ParticleSystem* clipped = RedParticle("UI/Particles/Additive");
  clipped->GetComponent<ParticleSystemRenderer>()->sharedMaterial()->SetFloat("_MaxX", 0);
  const FrameBuffer& cut = Frame();
  EXPECT_EQ(cut.Pixel(75, 60), (Color32{255, 0, 255, 128}));
  EXPECT_EQ(cut.Pixel(85, 60), (Color32{0, 0, 255, 128}));
}

TEST_F(ParticleSystemTest, TheParticleShadersTintByTwiceTheirTintColor) {
  ParticleSystem* system = RedParticle("Particles/Alpha Blended");
  system->Clear();
  Particle p;
  p.startSize = 2;
  p.startColor = {100, 100, 100, 255};
  p.startLifetime = p.remainingLifetime = 100;
  system->Emit(p);
  Material* material = system->GetComponent<ParticleSystemRenderer>()->sharedMaterial();
  EXPECT_EQ(Frame().Pixel(80, 60), (Color32{100, 100, 100, 255})) << "the grey default leaves the colour";
  material->SetColor("_TintColor", {1, 0.5f, 0.25f, 0.5f});
  EXPECT_EQ(Frame().Pixel(80, 60), (Color32{200, 100, 50, 255}));
}

TEST_F(ParticleSystemTest, MeshesWithAClipVariantDrawWhileItsRectangleIsUnset) {
  GameObject* object = GameObject::Create("Cube");
  object->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Cube());
  auto* renderer = object->AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(Object::Create<Material>(Shader::Find("UI/Unlit/Transparent")));
  EXPECT_EQ(Frame().Pixel(80, 60), (Color32{255, 255, 255, 255}));
  renderer->sharedMaterial()->SetFloat("_MinX", 1);
  EXPECT_EQ(Frame().Pixel(80, 60), (Color32{0, 0, 0, 255}));
}

}  // namespace
}  // namespace kova::platform
