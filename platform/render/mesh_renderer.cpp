/*
 * Turns the filter's mesh into screen triangles for the rasterizer. Draw leaves early when nothing
 * can show, sets the raster state from camera and material, projects each vertex once, drops the
 * triangles it cannot draw and hands over the rest in one call. The vertex and index lists are
 * members so that their memory is reused between draws.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/render/camera.h"
#include "platform/render/clip_rect.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/texture.h"

namespace kova::platform {

void MeshRenderer::Draw(DrawContext& context) {
  if (context.camera == nullptr) return;
  const auto* filter = gameObject()->GetComponent<MeshFilter>();
  const Mesh* mesh = filter != nullptr ? filter->sharedMesh() : nullptr;
  if (mesh == nullptr || mesh->vertices().empty() || mesh->triangles().size() < 3) return;

  const Material* material = sharedMaterial();
  if (DrawsNothing(material)) return;
  RasterState state;
  // One depth, that of the object's position, serves the clip rectangle for the whole mesh.
  state.clip = WorldClipPixels(context, material, transform()->position().z);
  if (state.clip.empty()) return;
  state.depthTest = true;
  state.perspective = !context.camera->orthographic();
  Color tint = Color::White();
  if (material != nullptr) {
    const Texture* texture = material->mainTexture();
    // Multiplying by white changes nothing, so the built-in white texture is passed as none.
    state.texture = texture == Texture2D::whiteTexture() ? nullptr : texture;
    tint = material->tint();
    state.blend = material->blendMode();
  }

  const auto& vertices = mesh->vertices();
  const bool withUV = mesh->uv().size() == vertices.size();
  const bool withColors = mesh->colors32().size() == vertices.size();
  const Matrix4x4 toWorld = transform()->localToWorldMatrix();
  scratch_.clear();
  std::vector<bool> behind(vertices.size());
  constexpr float k = 1.0f / 255;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vector3 p = context.projector.Project(toWorld.MultiplyPoint3x4(vertices[i]));
    const float z = context.projector.Depth01(p.z);
    // A vertex behind the near plane still gets its entry, or the mesh's indices would no longer
    // match.
    behind[i] = z < 0;
    RasterVertex v{p.x, p.y, 0, 0, tint, z};
    if (withUV) {
      v.u = mesh->uv()[i].x;
      v.v = mesh->uv()[i].y;
    }
    if (withColors) {
      const Color32 c = mesh->colors32()[i];
      v.color = {c.r * k * tint.r, c.g * k * tint.g, c.b * k * tint.b, c.a * k * tint.a};
    }
    if (state.perspective && !behind[i]) {
      // Values divided by depth run linearly across the screen. Between u 0 at depth 1 and u 1 at
      // depth 3, the middle has u * q = 1/6 and q = 2/3, so u is 0.25, not 0.5.
      v.q = 1 / p.z;
      v.u *= v.q;
      v.v *= v.q;
      v.color = {v.color.r * v.q, v.color.g * v.q, v.color.b * v.q, v.color.a * v.q};
    }
    scratch_.push_back(v);
  }
  indices_.clear();
  const auto& triangles = mesh->triangles();
  const auto count = static_cast<int>(vertices.size());
  // One or two leftover indices are ignored: 7 indices give two triangles.
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    bool keep = true;
    for (std::size_t j = t; j < t + 3; ++j) {
      // The range tests come first so that a bad index drops the triangle before `behind` is read
      // with it.
      keep = keep && triangles[j] >= 0 && triangles[j] < count && !behind[static_cast<std::size_t>(triangles[j])];
    }
    if (keep) indices_.insert(indices_.end(), triangles.begin() + static_cast<long>(t), triangles.begin() + static_cast<long>(t) + 3);
  }
  DrawTriangles(context.frame, scratch_, indices_, state);
}

}  // namespace kova::platform
