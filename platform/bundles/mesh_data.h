// Mesh assets: a mesh descriptor, a JSON file, for a MeshFilter to draw:
//   { "vertices": [[x, y, z], ...], "uv": [[u, v], ...], "colors": [[r, g, b, a], ...],
//     "triangles": [0, 1, 2, ...] }
// "vertices" and "triangles" are required; "uv" and "colors" (0 to 255 each) are optional and,
// when given, have one entry per vertex; triangles come in threes of indices into the vertices.
// Pure: the packer checks descriptors without an engine.
#pragma once

#include <string_view>
#include <vector>

#include "platform/math.h"

namespace kova::platform {

class Mesh;

struct MeshData {
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  std::vector<Color32> colors;
  std::vector<int> triangles;

  // FormatException naming `source` and the member at fault.
  static MeshData Parse(std::string_view json, std::string_view source);
  // A new mesh of these lists, named `name`.
  Mesh* Make(std::string name) const;
};

}  // namespace kova::platform
