// Meshes: positions, texture coordinates, optional vertex colours and triangles, in the local
// space of whatever draws them (a MeshFilter's object). Main thread. Lists that do not match
// the positions' count are ignored when drawn (no colours: white; no coordinates: 0, 0).
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace kova::platform {

class Mesh : public Object {
 public:
  explicit Mesh(std::string name = {});

  // The built-in unit cube (one per engine): centred on the origin, side 1, each face its own
  // four vertices with texture coordinates 0 to 1, wound counter-clockwise seen from outside.
  static Mesh* Cube();

  const std::vector<Vector3>& vertices() const { return vertices_; }
  void SetVertices(std::vector<Vector3> vertices) { vertices_ = std::move(vertices); }
  const std::vector<Vector2>& uv() const { return uv_; }
  void SetUV(std::vector<Vector2> uv) { uv_ = std::move(uv); }
  const std::vector<Color32>& colors32() const { return colors_; }
  void SetColors32(std::vector<Color32> colors) { colors_ = std::move(colors); }
  // Three indices into the vertices per triangle.
  const std::vector<int>& triangles() const { return triangles_; }
  void SetTriangles(std::vector<int> triangles) { triangles_ = std::move(triangles); }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

  // Around every vertex; empty for a mesh without vertices.
  Bounds bounds() const;
  void Clear();

 private:
  std::vector<Vector3> vertices_;
  std::vector<Vector2> uv_;
  std::vector<Color32> colors_;
  std::vector<int> triangles_;
};

}  // namespace kova::platform
