/*
 * Draws a particle system as UI quads on a canvas. Initialize moves the renderer's material and
 * texture to this graphic and leaves the renderer a common material instead. While playing, Update
 * advances the simulation and marks the graphic dirty, which leads to OnPopulateMesh reading the
 * particles and writing one quad for each. ResetParticleSystem scales the start values back and
 * returns the graphic's own material to the renderer.
 */
#include "uikit/graphics/c_particle_graphic.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/app.h"
#include "uikit/agent/kova_ui_agent.h"
#include "uikit/root/ui_root.h"

namespace kova {

using platform::Material;
using platform::ParticleSystem;
using platform::ParticleSystemRenderer;
using platform::Vector2;
using platform::Vector3;

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr int kHideFlags = platform::HideFlags::DontSaveInEditor | platform::HideFlags::NotEditable |
                           platform::HideFlags::DontSaveInBuild | platform::HideFlags::DontUnloadUnusedAsset;

bool Playing() { return platform::Application::isPlaying(); }

}  // namespace

Material* CParticleGraphic::CommonMaterial() {
  static platform::Ref<Material> common;
  // One material serves every instance; it is created on first use and again if it has been
  // destroyed.
  if (!common) {
    auto* material = platform::Object::Create<Material>(platform::Shader::Find("UI/Particles/Hidden"));
    material->SetHideFlags(kHideFlags);
    common = material;
  }
  return common.Get();
}

float CParticleGraphic::Width() const { return rectTransform()->rect().width; }
float CParticleGraphic::Height() const { return rectTransform()->rect().height; }
Vector2 CParticleGraphic::Size() const { return {Width(), Height()}; }
void CParticleGraphic::SetWidth(float width) { SetSize({width, Height()}); }
void CParticleGraphic::SetHeight(float height) { SetSize({Width(), height}); }

void CParticleGraphic::SetSize(const Vector2& size) {
  if (size == Size()) return;
  rectTransform()->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Horizontal, size.x);
  rectTransform()->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Vertical, size.y);
}

platform::Texture* CParticleGraphic::mainTexture() const {
  // The texture takes precedence over the sprite, in the same order in which Initialize chooses
  // _uv; the two must agree, or a sprite's coordinates would be applied to another texture.
  if (particleTexture) return particleTexture.Get();
  if (particleSprite) return particleSprite->texture();
  return nullptr;
}

// Fails only when there is no ParticleSystem. The takeover runs once, while the texture
// coordinates and sheet layout are refreshed on every call.
bool CParticleGraphic::Initialize() {
  if (!_transform) _transform = transform();
  auto* renderer = GetComponent<ParticleSystemRenderer>();
  if (!_particleSystem) {
    auto* system = GetComponent<ParticleSystem>();
    if (system == nullptr) return false;
    _particleSystem = system;
    if (Playing()) {
      // Speed and size are divided by the UI scale to become canvas units: at a scale of 0.01 a
      // speed of 5 becomes 500. Being inside the first-time block keeps a repeated call from
      // scaling twice.
      const float scale = UIRoot::StandardScale();
      if (system->main.startSpeed > 0) system->main.startSpeed /= scale;
      if (system->main.startSize > 0) system->main.startSize /= scale;
    }
    if (renderer == nullptr) renderer = system->gameObject()->AddComponent<ParticleSystemRenderer>();
    // The material has to be read before the common one replaces it below.
    if (Material* shared = renderer->sharedMaterial(); shared != nullptr && shared->shader() != nullptr) {
      const std::string& name = shared->shader()->name();
      // This stays null for other shader families, or when no clip variant is found, and the
      // graphic is then given no material of its own.
      Material* use = nullptr;
      if (name.starts_with("UI")) {
        use = shared;
      } else if (name.starts_with("Particles")) {
        // The material itself takes the clip variant, as every user of it then draws.
        if (platform::Shader* clip = platform::Shader::Find("UI/" + name)) {
          shared->SetShader(clip);
          use = shared;
        }
      }
      SetMaterial(use);
      if (shared->HasProperty("_MainTex")) particleTexture = shared->mainTexture();
    }
    // A new system may have another particle limit, so the buffer is marked for sizing again.
    _particles.clear();
    _particlesSized = false;
    renderer->SetSharedMaterial(CommonMaterial());
  } else if (renderer != nullptr && renderer->sharedMaterial() == nullptr &&
             (Playing() || KovaUIAgent::IsEditorMode)) {
    renderer->SetSharedMaterial(CommonMaterial());
  }
  if (!_particlesSized) {
    // GetParticles fills this buffer, so its length bounds how many particles are drawn; a
    // negative limit counts as 0.
    _particles.resize(static_cast<std::size_t>(std::max(_particleSystem->main.maxParticles, 0)));
    _particlesSized = true;
  }
  if (particleTexture) {
    _uv = {0, 0, 1, 1};
  } else if (particleSprite) {
    _uv = particleSprite->outerUV();
  }
  const auto& sheet = _particleSystem->textureSheetAnimation;
  // Cleared first, so a disabled or empty sheet leaves 0 frames and the quads keep _uv. A sheet of
  // 4 by 2 tiles gives 8 frames, each 0.25 by 0.5.
  _textureSheetAnimationFrames = 0;
  _textureSheedAnimationFrameSize = {};
  if (sheet.enabled && sheet.numTilesX > 0 && sheet.numTilesY > 0) {
    _textureSheetAnimationFrames = sheet.numTilesX * sheet.numTilesY;
    _textureSheedAnimationFrameSize = {1.0f / static_cast<float>(sheet.numTilesX), 1.0f / static_cast<float>(sheet.numTilesY)};
  }
  return true;
}

// For a system scaled by Initialize, multiplying reverses the division: at a scale of 0.01, 500
// becomes 5 again.
void CParticleGraphic::ResetParticleSystem() {
  if (ParticleSystem* system = _particleSystem.Get()) {
    const float scale = UIRoot::StandardScale();
    if (system->main.startSpeed > 0) system->main.startSpeed *= scale;
    if (system->main.startSize > 0) system->main.startSize *= scale;
  }
  if (Material* own = ownMaterial()) {
    if (auto* renderer = GetComponent<ParticleSystemRenderer>()) renderer->SetSharedMaterial(own);
  }
}

void CParticleGraphic::Awake() {
  MaskableGraphic::Awake();
  // Without a particle system there is nothing to draw, so the component switches itself off.
  if (!Initialize()) SetEnabled(false);
}

void CParticleGraphic::Update() {
  if (!Playing() || !_particleSystem) return;
  // Stepping by unscaled time keeps the particles moving when the game's time scale is 0.
  _particleSystem->Simulate(static_cast<float>(platform::Time::unscaledDeltaTime()), false, false);
  SetAllDirty();
}

void CParticleGraphic::LateUpdate() {
  // Outside play Update returns early, so in editor mode the redraw is requested here.
  if (!Playing() && KovaUIAgent::IsEditorMode) SetAllDirty();
}

void CParticleGraphic::OnPopulateMesh(platform::VertexHelper& vh) {
  // In the editor the setup is refreshed for each mesh, so edits to the sheet or sprite show up.
  if (!Playing() && KovaUIAgent::IsEditorMode && !Initialize()) return;
  vh.Clear();
  if (!gameObject()->activeInHierarchy() || !_particleSystem) return;
  const int count = _particleSystem->GetParticles(std::span<platform::Particle>(_particles));
  if (count <= 0) return;
  const auto& main = _particleSystem->main;
  const auto& sheet = _particleSystem->textureSheetAnimation;
  const bool local = main.simulationSpace == platform::ParticleSystemSimulationSpace::Local;
  platform::Canvas* owner = canvas();
  const float canvasScale = owner != nullptr ? owner->scaleFactor() : 1;
  for (int n = 0; n < count; ++n) {
    const platform::Particle& particle = _particles[static_cast<std::size_t>(n)];
    // Any simulation space other than Local is treated as world space and brought into this
    // transform's space.
    Vector3 p = local ? particle.position : _transform->InverseTransformPoint(particle.position);
    Vector2 centre{p.x, p.y};
    // With a canvas scale of 2, a centre at (100, 40) becomes (50, 20); a scale of 0 is skipped to
    // avoid dividing by it.
    if (main.scalingMode == platform::ParticleSystemScalingMode::Shape && canvasScale != 0) centre = centre * (1 / canvasScale);
    // The sign is flipped because the formulas below turn counter-clockwise: a rotation of 90
    // degrees makes the quad's right side point down.
    const float a = particle.rotation * -kDegToRad;
    const platform::Color32 colour = particle.GetCurrentColor();
    const float h = particle.GetCurrentSize() * 0.5f;

    platform::Vector4 uv = _uv;
    if (sheet.enabled && _textureSheetAnimationFrames > 0 && particle.startLifetime > 0) {
      // With a start lifetime of 4, 1 left and 2 cycles, this is 0.75 * 2 = 1.5. Dropping the
      // whole part leaves 0.5, halfway through the second cycle.
      float progress = (1 - particle.remainingLifetime / particle.startLifetime) * sheet.cycleCount;
      progress -= std::floor(progress);
      int frame = 0;
      if (sheet.animation == platform::ParticleSystemAnimationType::SingleRow) {
        // At progress 0.5 in row 1 of a 4 by 2 sheet this gives 2 + 4 = frame 6; the whole-sheet
        // case below gives frame 4.
        frame = static_cast<int>(std::floor(progress * static_cast<float>(sheet.numTilesX))) + sheet.rowIndex * sheet.numTilesX;
      } else if (sheet.animation == platform::ParticleSystemAnimationType::WholeSheet) {
        frame = static_cast<int>(std::floor(progress * static_cast<float>(_textureSheetAnimationFrames)));
      }
      // A row index outside the sheet could give a frame out of range. The second modulo also
      // handles negatives: of 8 frames, 10 becomes 2 and -2 becomes 6.
      frame = ((frame % _textureSheetAnimationFrames) + _textureSheetAnimationFrames) % _textureSheetAnimationFrames;
      // Frame 6 of a 4 by 2 sheet is column 2, row 1, so u runs from 0.5 to 0.75 and v from 0.5 to
      // 1.
      const float column = static_cast<float>(frame % sheet.numTilesX);
      const float row = static_cast<float>(frame / sheet.numTilesX);
      uv.x = column * _textureSheedAnimationFrameSize.x;
      uv.z = uv.x + _textureSheedAnimationFrameSize.x;
      uv.y = row * _textureSheedAnimationFrameSize.y;
      uv.w = uv.y + _textureSheedAnimationFrameSize.y;
    }
    // The quad's other members stay at the default UI vertex's values: only colour, texture
    // coordinates and positions are written, for every particle.
    for (auto& v : _quad) v.color = colour;
    // The corners go bottom-left, top-left, top-right, bottom-right; the positions below must keep
    // this order, or the picture would be twisted.
    _quad[0].uv0 = {uv.x, uv.y};
    _quad[1].uv0 = {uv.x, uv.w};
    _quad[2].uv0 = {uv.z, uv.w};
    _quad[3].uv0 = {uv.z, uv.y};
    // Below 0.01 radians, about 0.57 degrees, the tilt is dropped and the corners need no sine or
    // cosine.
    if (std::fabs(a) < 0.01f) {
      _quad[0].position = {centre.x - h, centre.y - h, 0};
      _quad[1].position = {centre.x - h, centre.y + h, 0};
      _quad[2].position = {centre.x + h, centre.y + h, 0};
      _quad[3].position = {centre.x + h, centre.y - h, 0};
    } else {
      // (cos(a + pi/2), sin(a + pi/2)) is (-sin a, cos a): one sine and one cosine a quad.
      const float cosA = std::cos(a), sinA = std::sin(a);
      // r and u reach from the centre to the middle of the right and top sides. At angle 0 they
      // are (h, 0) and (0, h), which gives the same corners as the branch above.
      const Vector2 r = Vector2{cosA, sinA} * h;
      const Vector2 u = Vector2{-sinA, cosA} * h;
      const Vector2 c0 = centre - r - u, c1 = centre - r + u, c2 = centre + r + u, c3 = centre + r - u;
      _quad[0].position = {c0.x, c0.y, 0};
      _quad[1].position = {c1.x, c1.y, 0};
      _quad[2].position = {c2.x, c2.y, 0};
      _quad[3].position = {c3.x, c3.y, 0};
    }
    vh.AddUIVertexQuad(_quad);
  }
}

}  // namespace kova
