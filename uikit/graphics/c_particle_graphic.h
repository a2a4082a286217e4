// A UI graphic that draws the particles of the particle system on its object as quads of the
// UI mesh, so they take part in the UI's order, masks and scaling. It steps the system itself
// with unscaled frame time (so particles move while the game's time scale is 0) and hides the
// system's own renderer behind a material that draws nothing. Set up on templates; main thread.
#pragma once

#include <array>
#include <vector>

#include "platform/render.h"
#include "platform/ui.h"

namespace kova {
namespace uikit {
void RegisterTypes();
}

// The start speed and size are converted into UI units once, at the first successful
// Initialize while playing, and back by ResetParticleSystem. A renderer material with a
// "Particles..." shader takes its "UI/" clip variant in place (not a copy), so every user of
// that material draws with the variant, which clips nothing until an effect sets its rectangle.
class CParticleGraphic : public platform::MaskableGraphic {
 public:
  CParticleGraphic() = default;

  // Draws nothing ("UI/Particles/Hidden"); made once, kept for the process.
  static platform::Material* CommonMaterial();

  float Width() const;
  void SetWidth(float width);
  float Height() const;
  void SetHeight(float height);
  platform::Vector2 Size() const;
  void SetSize(const platform::Vector2& size);

  // particleTexture, else the sprite's texture, else none (nothing drawn).
  platform::Texture* mainTexture() const override;

  // Finds the particle system and its renderer; false without a system.
  bool Initialize();
  void ResetParticleSystem();

  platform::Ref<platform::Texture> particleTexture;
  platform::Ref<platform::Sprite> particleSprite;

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnPopulateMesh(platform::VertexHelper& vh) override;

 private:
  friend void uikit::RegisterTypes();

  platform::Ref<platform::Transform> _transform;
  platform::Ref<platform::ParticleSystem> _particleSystem;
  std::vector<platform::Particle> _particles;
  bool _particlesSized = false;
  std::array<platform::UIVertex, 4> _quad;
  platform::Vector4 _uv;
  int _textureSheetAnimationFrames = 0;
  platform::Vector2 _textureSheedAnimationFrameSize;
};

}  // namespace kova
