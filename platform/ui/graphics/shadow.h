// The engine's shadow and outline effects, and the shadow step that effects build on: a copy
// of the mesh under it, moved and recoloured. The shadow draws one copy at effectDistance;
// the outline four, at (x, y), (x, -y), (-x, y) and (-x, -y), the mesh itself last (on top).
// Main thread.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/ui/graphics/mesh_effect.h"

namespace kova::platform {

class Shadow : public BaseMeshEffect {
 public:
  Shadow() = default;

  const Color& effectColor() const { return effectColor_; }
  void SetEffectColor(const Color& color);
  const Vector2& effectDistance() const { return effectDistance_; }
  void SetEffectDistance(const Vector2& distance);
  // The copy's alpha is the effect colour's times each vertex's own.
  bool useGraphicAlpha() const { return useGraphicAlpha_; }
  void SetUseGraphicAlpha(bool use);

  // Nothing while not active or on an empty mesh.
  void ModifyMesh(VertexHelper& vh) override;

 protected:
  // The shadow step on a triangle stream: appends a copy of verts[start, end), then turns those
  // entries into the shadow: moved by (x, y), coloured `color` (its alpha times each vertex's
  // alpha / 255 with useGraphicAlpha). So the untouched copy comes after, drawn on top.
  // 0 <= start <= end <= verts.size().
  void ApplyShadow(std::vector<UIVertex>& verts, const Color32& color, int start, int end, float x, float y) const;

 private:
  Color effectColor_ = {0, 0, 0, 0.5f};
  Vector2 effectDistance_ = {1, -1};
  bool useGraphicAlpha_ = true;
};

class Outline : public Shadow {
 public:
  Outline() = default;
  void ModifyMesh(VertexHelper& vh) override;
};

}  // namespace kova::platform
