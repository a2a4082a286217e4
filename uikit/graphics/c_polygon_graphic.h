// A regular polygon graphic whose corners can each be pulled in or out by a factor, drawn as a
// filled fan from the centre or as an outline band. Script-facing. Main thread. The setters
// only store: the mesh follows the next time the graphic is marked dirty.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/render.h"
#include "platform/ui.h"

namespace kova {
namespace uikit {
void RegisterTypes();
}

// Corner factors are copied in: a script changes them through SetVerticeDistance.
class CPolygonGraphic : public platform::MaskableGraphic {
 public:
  CPolygonGraphic() = default;

  platform::Texture* texture() const { return m_Texture.Get(); }
  // A different texture marks the vertices and the material for rebuilding.
  void SetTexture(platform::Texture* texture);
  // m_Texture, else the white texture.
  platform::Texture* mainTexture() const override;

  // `side` corners, all factors 1 (or those given), rotation 0 (or the one given).
  // ArgumentOutOfRangeException for a negative `side`.
  void DrawPolygon(std::int32_t side);
  void DrawPolygon(std::int32_t side, const std::vector<float>& verticesDistances);
  void DrawPolygon(std::int32_t side, const std::vector<float>& verticesDistances, float rotation);
  // Factor i, for 0 <= i < the factors' count; other indices change nothing.
  void SetVerticeDistance(std::int32_t i, float distance);
  // One vertex per entry (of the shorter list): position (x, y, 0), the graphic's colour, uv.
  std::vector<platform::UIVertex> GenerateQuad(const std::vector<platform::Vector2>& vertices,
                                               const std::vector<platform::Vector2>& uvs) const;

  platform::Ref<platform::Texture> m_Texture;
  std::int32_t sides = 3;  // 0 or fewer draws nothing
  float radius = 50;       // local units, a corner at factor 1
  float rotation = 0;      // degrees, clockwise from straight up
  bool fill = true;        // false: an outline band
  float thickness = 5;     // of the band, inwards
  std::vector<float> VerticesDistances = {1, 1, 1};
  // Texture coordinates: the fan's centre and corners take 0 and 1, the band's quads all four.
  static inline std::array<platform::Vector2, 4> UVS = {
      platform::Vector2{0, 0}, platform::Vector2{0, 1}, platform::Vector2{1, 1}, platform::Vector2{1, 0}};

 protected:
  void OnPopulateMesh(platform::VertexHelper& vh) override;
};

}  // namespace kova
