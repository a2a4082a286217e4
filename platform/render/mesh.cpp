/*
 * Builds the shared cube on demand and works out a mesh's box from its vertices on each call, so
 * the bounds follow every edit.
 */
#include "platform/render/mesh.h"

namespace kova::platform {

Mesh::Mesh(std::string name) : Object(std::move(name)) {}

Mesh* Mesh::Cube() {
  static Ref<Mesh> cube;
  // A destroyed cube reads as null here and is built again.
  if (cube) return cube.Get();
  auto* mesh = Object::Create<Mesh>("Cube");
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  std::vector<int> triangles;
  // Each face by its outward normal n and two in-plane axes a, b with a x b = n.
  const Vector3 faces[6][3] = {
      {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
  };
  for (const auto& face : faces) {
    const Vector3 n = face[0] * 0.5f, a = face[1] * 0.5f, b = face[2] * 0.5f;
    const int first = static_cast<int>(vertices.size());
    // For the first face the corners run (0.5, -0.5, -0.5), (-0.5, -0.5, -0.5), (-0.5, 0.5, -0.5),
    // (0.5, 0.5, -0.5), in step with the coordinates below.
    vertices.insert(vertices.end(), {n - a - b, n + a - b, n + a + b, n - a + b});
    uv.insert(uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    triangles.insert(triangles.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
  }
  mesh->SetVertices(std::move(vertices));
  mesh->SetUV(std::move(uv));
  mesh->SetTriangles(std::move(triangles));
  cube = mesh;
  return mesh;
}

Bounds Mesh::bounds() const {
  Bounds box;
  if (vertices_.empty()) return box;
  // Starts as a point at the first vertex, so the default box cannot stretch the result.
  box.SetMinMax(vertices_.front(), vertices_.front());
  for (const Vector3& v : vertices_) box.Encapsulate(v);
  return box;
}

void Mesh::Clear() {
  vertices_.clear();
  uv_.clear();
  colors_.clear();
  triangles_.clear();
}

}  // namespace kova::platform
