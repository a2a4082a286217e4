// The mesh builder of UI graphics: vertices and triangles that a graphic fills in its mesh
// population and mesh effects then edit, either vertex by vertex or as a triangle stream (three
// vertices per triangle, shared vertices repeated). Main thread, one rebuild at a time.
#pragma once

#include <span>
#include <vector>

#include "platform/ui/ui_vertex.h"

namespace kova::platform {

// A built UI mesh: vertices and triangle indices, three per triangle.
struct UIMesh {
  std::vector<UIVertex> vertices;
  std::vector<int> indices;
};

class VertexHelper {
 public:
  VertexHelper() = default;
  explicit VertexHelper(const UIMesh& mesh) : vertices_(mesh.vertices), indices_(mesh.indices) {}

  void Clear();
  int currentVertCount() const { return static_cast<int>(vertices_.size()); }
  int currentIndexCount() const { return static_cast<int>(indices_.size()); }

  // IndexOutOfRangeException outside [0, currentVertCount()).
  void PopulateUIVertex(UIVertex& vertex, int i) const;
  void SetUIVertex(const UIVertex& vertex, int i);

  void AddVert(const Vector3& position, const Color32& color, const Vector2& uv0);
  void AddVert(const UIVertex& vertex);
  // Indices of vertices added so far; IndexOutOfRangeException otherwise.
  void AddTriangle(int idx0, int idx1, int idx2);
  // Four vertices as two triangles: 0, 1, 2 and 2, 3, 0.
  void AddUIVertexQuad(std::span<const UIVertex, 4> quad);
  // Vertices with triangle indices into them (offset by the vertices already there).
  void AddUIVertexStream(const std::vector<UIVertex>& vertices, const std::vector<int>& indices);
  // Every three vertices a triangle; a partial triangle at the end is dropped.
  void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);
  // Replaces `stream` with one vertex per triangle index, in index order.
  void GetUIVertexStream(std::vector<UIVertex>& stream) const;

  void FillMesh(UIMesh& mesh) const;

 private:
  std::vector<UIVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace kova::platform
