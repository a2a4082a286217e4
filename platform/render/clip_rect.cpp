#include "platform/render/clip_rect.h"

#include <algorithm>
#include <cmath>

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
  auto bounded = [](float v) { return std::isfinite(v) && std::fabs(v) < kFar; };
  const Vector3 low = context.projector.Project({bounded(minX) ? minX : 0, bounded(minY) ? minY : 0, z});
  const Vector3 high = context.projector.Project({bounded(maxX) ? maxX : 0, bounded(maxY) ? maxY : 0, z});
  const Rect view{static_cast<float>(context.viewport.x0), static_cast<float>(context.viewport.y0),
                  static_cast<float>(context.viewport.x1 - context.viewport.x0),
                  static_cast<float>(context.viewport.y1 - context.viewport.y0)};
  const float x0 = bounded(minX) ? std::min(low.x, high.x) : view.xMin();
  const float x1 = bounded(maxX) ? std::max(low.x, high.x) : view.xMax();
  const float y0 = bounded(minY) ? std::min(low.y, high.y) : view.yMin();
  const float y1 = bounded(maxY) ? std::max(low.y, high.y) : view.yMax();
  if (!(x1 > x0) || !(y1 > y0)) return {};
  return context.viewport.Intersect(PixelRect::Covering({x0, y0, x1 - x0, y1 - y0}));
}

}  // namespace kova::platform
