// The particle system's renderer: each live particle of the ParticleSystem on its object as a
// quad facing the camera, of the particle's size, in its colour times the material's main
// texture (or a texture-sheet frame of it), alpha blended. Main thread.
#pragma once

#include <vector>

#include "platform/render/raster/rasterizer.h"
#include "platform/render/renderer.h"
#include "platform/render/particle_system.h"

namespace kova::platform {

class ParticleSystemRenderer : public Renderer {
 public:
  ParticleSystemRenderer() = default;
  void Draw(DrawContext& context) override;

 private:
  std::vector<Particle> particles_;
  std::vector<RasterVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace kova::platform
