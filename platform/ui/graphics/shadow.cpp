#include "platform/ui/graphics/shadow.h"

#include <cmath>

namespace kova::platform {

void Shadow::SetEffectColor(const Color& color) {
  if (color == effectColor_) return;
  effectColor_ = color;
  SetGraphicDirty();
}

void Shadow::SetEffectDistance(const Vector2& distance) {
  if (distance == effectDistance_ || !std::isfinite(distance.x) || !std::isfinite(distance.y)) return;
  effectDistance_ = distance;
  SetGraphicDirty();
}

void Shadow::SetUseGraphicAlpha(bool use) {
  if (use == useGraphicAlpha_) return;
  useGraphicAlpha_ = use;
  SetGraphicDirty();
}

void Shadow::ModifyMesh(VertexHelper& vh) {
  if (!IsActive() || vh.currentVertCount() == 0) return;
  std::vector<UIVertex> stream;
  vh.GetUIVertexStream(stream);
  ApplyShadow(stream, Color32::FromColor(effectColor_), 0, static_cast<int>(stream.size()), effectDistance_.x,
              effectDistance_.y);
  vh.Clear();
  vh.AddUIVertexTriangleStream(stream);
}

void Shadow::ApplyShadow(std::vector<UIVertex>& verts, const Color32& color, int start, int end, float x,
                         float y) const {
  verts.reserve(verts.size() + static_cast<std::size_t>(end - start));
  for (int i = start; i < end; ++i) {
    const UIVertex original = verts[static_cast<std::size_t>(i)];
    verts.push_back(original);
    UIVertex& shadow = verts[static_cast<std::size_t>(i)];
    shadow.position = shadow.position + Vector3{x, y, 0};
    Color32 c = color;
    if (useGraphicAlpha_) c.a = static_cast<std::uint8_t>(c.a * original.color.a / 255);
    shadow.color = c;
  }
}

void Outline::ModifyMesh(VertexHelper& vh) {
  if (!IsActive() || vh.currentVertCount() == 0) return;
  std::vector<UIVertex> stream;
  vh.GetUIVertexStream(stream);
  const int n = static_cast<int>(stream.size());
  const Color32 color = Color32::FromColor(effectColor());
  const float x = effectDistance().x, y = effectDistance().y;
  ApplyShadow(stream, color, 0, n, x, y);
  ApplyShadow(stream, color, n, 2 * n, x, -y);
  ApplyShadow(stream, color, 2 * n, 3 * n, -x, y);
  ApplyShadow(stream, color, 3 * n, 4 * n, -x, -y);
  vh.Clear();
  vh.AddUIVertexTriangleStream(stream);
}

}  // namespace kova::platform
