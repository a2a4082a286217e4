/*
 * Builds one quad from two triangles, projecting the corners first and then using them flat or as
 * the foot of a wall.
 */
#include "modules/components/c_tile_mesh.h"

namespace kova {

using platform::Vector2;
using platform::Vector3;

Vector3 CTileMesh::IosToScreen(const Vector3& p) { return {p.x + p.y, (p.y - p.x) / 2, 0}; }

Vector3 CTileMesh::ScreenbToIso(const Vector3& p) { return {p.y + p.x / 2, p.y - p.x / 2, 0}; }

void CTileMesh::OnPopulateMesh(platform::VertexHelper& vh) {
  vh.Clear();
  const float h = size / 2;
  auto corner = [this](float x, float y) { return isIsometric ? IosToScreen({x, y, 0}) : Vector3{x, y, 0}; };
  // Runs from (-h, -h) round to (h, -h). At size 10 the isometric corners are (-10, 0), (0, 5),
  // (10, 0) and (0, -5).
  const Vector3 c[4] = {corner(-h, -h), corner(-h, h), corner(h, h), corner(h, -h)};
  const platform::Color32 tint = platform::Color32::FromColor(color());
  if (height == 0) {
    const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) vh.AddVert(c[i], tint, uv[i]);
  } else {
    // Added after projection, so the wall rises along y in both modes.
    const Vector3 up{0, height, 0};
    vh.AddVert(c[2] + up, tint, {0, 0});
    vh.AddVert(c[2], tint, {0, 1});
    vh.AddVert(c[3], tint, {1, 1});
    vh.AddVert(c[3] + up, tint, {1, 0});
  }
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

}  // namespace kova
