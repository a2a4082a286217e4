/*
 * Turns a corner count, one distance factor per corner and a rotation into a UI mesh. DrawPolygon
 * and SetVerticeDistance store the shape. OnPopulateMesh reads it when the mesh is rebuilt and
 * either fans triangles around the centre or joins quads from GenerateQuad into a band.
 */
#include "uikit/graphics/c_polygon_graphic.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

namespace kova {

using platform::Vector2;

namespace {
constexpr float kDegToRad = 0.017453292f;
}

void CPolygonGraphic::SetTexture(platform::Texture* texture) {
  if (texture == m_Texture.Get()) return;
  m_Texture = texture;
  SetVerticesDirty();
  SetMaterialDirty();
}

platform::Texture* CPolygonGraphic::mainTexture() const {
  return m_Texture ? m_Texture.Get() : platform::Texture2D::whiteTexture();
}

void CPolygonGraphic::DrawPolygon(std::int32_t side) {
  // Checked before the cast below, where -1 would become a huge vector size. Zero passes and gives
  // an empty shape.
  if (side < 0) throw platform::ArgumentOutOfRangeException("A polygon cannot have " + std::to_string(side) + " sides", "side");
  DrawPolygon(side, std::vector<float>(static_cast<std::size_t>(side), 1.0f), 0);
}

void CPolygonGraphic::DrawPolygon(std::int32_t side, const std::vector<float>& verticesDistances) {
  DrawPolygon(side, verticesDistances, 0);
}

void CPolygonGraphic::DrawPolygon(std::int32_t side, const std::vector<float>& verticesDistances, float rotation) {
  if (side < 0) throw platform::ArgumentOutOfRangeException("A polygon cannot have " + std::to_string(side) + " sides", "side");
  sides = side;
  VerticesDistances = verticesDistances;
  this->rotation = rotation;
}

void CPolygonGraphic::SetVerticeDistance(std::int32_t i, float distance) {
  if (i >= 0 && static_cast<std::size_t>(i) < VerticesDistances.size()) VerticesDistances[static_cast<std::size_t>(i)] = distance;
}

std::vector<platform::UIVertex> CPolygonGraphic::GenerateQuad(const std::vector<Vector2>& vertices,
                                                              const std::vector<Vector2>& uvs) const {
  const platform::Color32 colour = platform::Color32::FromColor(color());
  std::vector<platform::UIVertex> quad(std::min(vertices.size(), uvs.size()));
  for (std::size_t i = 0; i < quad.size(); ++i) {
    quad[i].position = {vertices[i].x, vertices[i].y, 0};
    quad[i].color = colour;
    quad[i].uv0 = uvs[i];
  }
  return quad;
}

void CPolygonGraphic::OnPopulateMesh(platform::VertexHelper& vh) {
  vh.Clear();
  if (sides <= 0) return;
  const auto count = static_cast<std::size_t>(sides);
  // Keeps one factor per corner, so the indexing below stays in range. A list of another length is
  // replaced as a whole: 5 sides with 3 factors become five factors of 1.
  if (VerticesDistances.size() != count) VerticesDistances.assign(count, 1.0f);
  auto angle = [this](int i) { return (360.0f / static_cast<float>(sides) * static_cast<float>(i) + rotation) * kDegToRad; };
  const platform::Color32 colour = platform::Color32::FromColor(color());

  if (fill) {
    vh.AddVert({0, 0, 0}, colour, UVS[0]);
    for (int i = 0; i < sides; ++i) {
      const float r = radius * VerticesDistances[static_cast<std::size_t>(i)];
      const float t = angle(i);
      vh.AddVert({r * std::sin(t), r * std::cos(t), 0}, colour, UVS[1]);
    }
    // Vertex 0 is the centre and corner i is vertex i + 1, so the last triangle wraps to vertex 1:
    // three sides give (1, 0, 2), (2, 0, 3), (3, 0, 1).
    for (int i = 0; i < sides; ++i) vh.AddTriangle(i + 1, 0, i == sides - 1 ? 1 : i + 2);
    return;
  }
  Vector2 previousOuter, previousInner;
  const std::vector<Vector2> uvs(UVS.begin(), UVS.end());
  // Step 0 only records its points. The extra step at i == sides reuses factor 0 a full turn
  // later, which closes the band.
  for (int i = 0; i <= sides; ++i) {
    const float r = radius * VerticesDistances[i == sides ? 0 : static_cast<std::size_t>(i)];
    const float t = angle(i);
    const Vector2 outer{r * std::sin(t), r * std::cos(t)};
    const Vector2 inner{(r - thickness) * std::sin(t), (r - thickness) * std::cos(t)};
    if (i > 0) {
      // The corner order pairs with UVS: the outer edge gets v = 0, the inner edge v = 1, and u
      // runs from the previous corner to this one.
      const std::vector<platform::UIVertex> quad = GenerateQuad({previousOuter, previousInner, inner, outer}, uvs);
      vh.AddUIVertexQuad(std::span<const platform::UIVertex, 4>(quad.data(), 4));
    }
    previousOuter = outer;
    previousInner = inner;
  }
}

}  // namespace kova
