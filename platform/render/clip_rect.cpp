/*
 * Reads a material's shader and values to decide whether a draw is skipped and which pixels it may
 * touch. Both functions accept a null material or one without a shader, and then hide and clip
 * nothing.
 */
#include "platform/render/clip_rect.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/render/material.h"
#include "platform/render/shader.h"

namespace kova::platform {

bool DrawsNothing(const Material* material) {
  const Shader* shader = material != nullptr ? material->shader() : nullptr;
  return shader != nullptr && shader->name() == "UI/Particles/Hidden";
}

PixelRect WorldClipPixels(const DrawContext& context, const Material* material, float z) {
  const Shader* shader = material != nullptr ? material->shader() : nullptr;
  if (shader == nullptr || !shader->HasProperty("_MinX")) return context.viewport;
  const float minX = material->GetFloat("_MinX"), minY = material->GetFloat("_MinY");
  const float maxX = material->GetFloat("_MaxX"), maxY = material->GetFloat("_MaxY");
  // A side at the unbounded value (or past any screen) leaves the viewport's edge.
  constexpr float kFar = 1e30f;
  // kUnboundedClip is about 3.4e38, past kFar, so a side left at it counts as unbounded; so do
  // infinities and NaN.
  auto bounded = [](float v) { return std::isfinite(v) && std::fabs(v) < kFar; };
  const Rect view{static_cast<float>(context.viewport.x0), static_cast<float>(context.viewport.y0),
                  static_cast<float>(context.viewport.x1 - context.viewport.x0),
                  static_cast<float>(context.viewport.y1 - context.viewport.y0)};
  // Each side on its own (an unbounded one keeps the viewport's edge); the camera may mirror them.
  float x0 = bounded(minX) ? context.projector.Project({minX, 0, z}).x : view.xMin();
  float x1 = bounded(maxX) ? context.projector.Project({maxX, 0, z}).x : view.xMax();
  float y0 = bounded(minY) ? context.projector.Project({0, minY, z}).y : view.yMin();
  float y1 = bounded(maxY) ? context.projector.Project({0, maxY, z}).y : view.yMax();
  // Edges are swapped only when both were projected. A single bounded side past the opposite
  // viewport edge stays reversed, say 900 to 800, and ends in the test below.
  if (bounded(minX) && bounded(maxX) && x0 > x1) std::swap(x0, x1);
  if (bounded(minY) && bounded(maxY) && y0 > y1) std::swap(y0, y1);
  // Negated comparisons, so that a NaN edge also ends here.
  if (!(x1 > x0) || !(y1 > y0)) return {};
  return context.viewport.Intersect(PixelRect::Covering({x0, y0, x1 - x0, y1 - y0}));
}

}  // namespace kova::platform
