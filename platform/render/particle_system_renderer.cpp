/*
 * Turns a particle system's live particles into camera-facing quads and hands them to the software
 * rasterizer in one call. Draw settles the clip, texture, blend mode and tint first, then copies
 * the particles out and projects four corners of each into frame pixels. The particle, vertex and
 * index vectors are members refilled on each full draw, so their capacity is reused.
 */
#include "platform/render/particle_system_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/clip_rect.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace kova::platform {

void ParticleSystemRenderer::Draw(DrawContext& context) {
  const auto* system = gameObject()->GetComponent<ParticleSystem>();
  const Material* material = sharedMaterial();
  if (system == nullptr || system->particleCount() == 0 || DrawsNothing(material)) return;
  RasterState state;
  state.clip = WorldClipPixels(context, material, transform()->position().z);
  if (state.clip.empty()) return;
  Color tint = Color::White();
  if (material != nullptr) {
    const Texture* texture = material->mainTexture();
    // The rasterizer takes a null texture as plain white, so the shared white texture is swapped
    // for null and no texels are sampled.
    state.texture = texture == Texture2D::whiteTexture() ? nullptr : texture;
    state.blend = material->blendMode();
    tint = material->tint();
  }

  // GetParticles fills at most the span's size, so the buffer is sized first and then cut to the
  // number really copied.
  particles_.resize(static_cast<std::size_t>(system->particleCount()));
  particles_.resize(static_cast<std::size_t>(system->GetParticles(particles_)));
  const bool local = system->main.simulationSpace == ParticleSystemSimulationSpace::Local;
  const Matrix4x4 toWorld = transform()->localToWorldMatrix();
  // Camera-facing: the quad's sides follow the camera's right and up (the overlay: x and y).
  Vector3 right{1, 0, 0}, up{0, 1, 0};
  if (context.camera != nullptr) {
    const Quaternion r = context.camera->transform()->rotation();
    right = r * Vector3{1, 0, 0};
    up = r * Vector3{0, 1, 0};
  }
  const auto& sheet = system->textureSheetAnimation;
  const int tilesX = std::max(sheet.numTilesX, 1), tilesY = std::max(sheet.numTilesY, 1);
  const int frames = tilesX * tilesY;
  constexpr float k = 1.0f / 255;
  vertices_.clear();
  indices_.clear();
  for (const Particle& p : particles_) {
    // World-space particles already hold world positions; the matrix would move them a second
    // time.
    const Vector3 centre = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
    const float h = p.GetCurrentSize() * 0.5f;
    Vector4 uv{0, 0, 1, 1};
    if (sheet.enabled && p.startLifetime > 0) {
      float progress = (1 - p.remainingLifetime / p.startLifetime) * sheet.cycleCount;
      // Only the fraction counts, so cycles repeat: 2 s left of 5 with cycleCount 2 gives 1.2,
      // then 0.2, which is frame 1 of 8.
      progress -= std::floor(progress);
      int frame = sheet.animation == ParticleSystemAnimationType::SingleRow
                      ? static_cast<int>(std::floor(progress * static_cast<float>(tilesX))) + sheet.rowIndex * tilesX
                      : static_cast<int>(std::floor(progress * static_cast<float>(frames)));
      // Wraps a rowIndex outside the sheet, negative ones too: on 4 x 2 tiles, row -1 starts at
      // frame -4, which becomes 4.
      frame = ((frame % frames) + frames) % frames;
      const float fw = 1.0f / static_cast<float>(tilesX), fh = 1.0f / static_cast<float>(tilesY);
      uv = {static_cast<float>(frame % tilesX) * fw, static_cast<float>(frame / tilesX) * fh, 0, 0};
      uv.z = uv.x + fw;
      uv.w = uv.y + fh;
    }
    const Color32 c = p.GetCurrentColor();
    const Color colour{c.r * k * tint.r, c.g * k * tint.g, c.b * k * tint.b, c.a * k * tint.a};
    const int first = static_cast<int>(vertices_.size());
    const Vector3 corners[4] = {centre - right * h - up * h, centre - right * h + up * h, centre + right * h + up * h,
                                centre + right * h - up * h};
    const float us[4] = {uv.x, uv.x, uv.z, uv.z}, vs[4] = {uv.y, uv.w, uv.w, uv.y};
    for (int i = 0; i < 4; ++i) {
      const Vector3 s = context.projector.Project(corners[i]);
      vertices_.push_back({s.x, s.y, us[i], vs[i], colour, 0, 1});
    }
    // Both triangles use the 0-2 diagonal, and the rasterizer gives a pixel on it to just one of
    // them.
    for (int i : {0, 1, 2, 2, 3, 0}) indices_.push_back(first + i);
  }
  DrawTriangles(context.frame, vertices_, indices_, state);
}

}  // namespace kova::platform
