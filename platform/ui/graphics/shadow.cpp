/*
 * Adds shadows by expanding the mesh into a triangle stream, letting ApplyShadow insert
 * recoloured, shifted copies ahead of the original, and writing the stream back. Outline chains
 * four such steps, each working on the untouched copy that the previous one left at the end. Order
 * in the stream matters: later triangles are drawn on top.
 */
#include "platform/ui/graphics/shadow.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace kova::platform {

void Shadow::SetEffectColor(const Color& color) {
  if (color == effectColor_) return;
  effectColor_ = color;
  SetGraphicDirty();
}

void Shadow::SetEffectDistance(const Vector2& distance) {
  // Infinite or NaN offsets are ignored, since they would end up in the vertex positions.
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
  // The stream already contains the original mesh, so the helper is emptied to avoid drawing it
  // twice.
  vh.Clear();
  vh.AddUIVertexTriangleStream(stream);
}

void Shadow::ApplyShadow(std::vector<UIVertex>& verts, const Color32& color, int start, int end, float x,
                         float y) const {
  // One block copy of the originals to the end, then the shadow written over them in place:
  // a vertex-by-vertex push_back costs several times a block copy on a large mesh.
  static_assert(std::is_trivially_copyable_v<UIVertex>);
  const std::size_t first = static_cast<std::size_t>(start), count = static_cast<std::size_t>(end - start);
  const std::size_t at = verts.size();
  verts.resize(at + count);
  // Taken after resize, which may move the storage.
  UIVertex* data = verts.data();
  std::memcpy(data + at, data + first, count * sizeof(UIVertex));
  for (std::size_t i = first; i < first + count; ++i) {
    UIVertex& shadow = data[i];
    shadow.position = shadow.position + Vector3{x, y, 0};
    Color32 c = color;
    // Reads the vertex's own alpha before the colour is overwritten below; 128 with 128 gives 128
    // * 128 / 255 = 64.
    if (useGraphicAlpha_) c.a = static_cast<std::uint8_t>(c.a * shadow.color.a / 255);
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
  // The ranges must advance by n each time. With n = 6 the shadows fill 0 to 24 in four blocks and
  // the original ends up at 24 to 30.
  ApplyShadow(stream, color, 0, n, x, y);
  ApplyShadow(stream, color, n, 2 * n, x, -y);
  ApplyShadow(stream, color, 2 * n, 3 * n, -x, y);
  ApplyShadow(stream, color, 3 * n, 4 * n, -x, -y);
  vh.Clear();
  vh.AddUIVertexTriangleStream(stream);
}

}  // namespace kova::platform
