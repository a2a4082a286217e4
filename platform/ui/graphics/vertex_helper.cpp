/*
 * Collects vertices and the triangle indices that point into them. The calls that add shapes
 * append at the end and shift their indices by the number of vertices already there. Vertices
 * leave only through Clear, which empties both lists together, so an index that was once in range
 * stays in range.
 */
#include "platform/ui/graphics/vertex_helper.h"

#include <fmt/format.h>

#include "platform/core/exception.h"

namespace kova::platform {
namespace {

// With a count of 4, indices 0 to 3 pass while -1 and 4 throw; with a count of 0 every index
// throws.
void CheckIndex(int i, int count) {
  if (i < 0 || i >= count) {
    throw IndexOutOfRangeException(fmt::format("Vertex index {} is out of range (vertex count {})", i, count));
  }
}

}  // namespace

void VertexHelper::Clear() {
  vertices_.clear();
  indices_.clear();
}

void VertexHelper::PopulateUIVertex(UIVertex& vertex, int i) const {
  CheckIndex(i, currentVertCount());
  vertex = vertices_[static_cast<std::size_t>(i)];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int i) {
  CheckIndex(i, currentVertCount());
  vertices_[static_cast<std::size_t>(i)] = vertex;
}

void VertexHelper::AddVert(const Vector3& position, const Color32& color, const Vector2& uv0) {
  UIVertex vertex;
  vertex.position = position;
  vertex.color = color;
  vertex.uv0 = uv0;
  vertices_.push_back(vertex);
}

void VertexHelper::AddVert(const UIVertex& vertex) { vertices_.push_back(vertex); }

void VertexHelper::AddTriangle(int idx0, int idx1, int idx2) {
  // All three are checked before any is stored, so a throw cannot leave part of a triangle behind.
  for (int i : {idx0, idx1, idx2}) CheckIndex(i, currentVertCount());
  indices_.insert(indices_.end(), {idx0, idx1, idx2});
}

void VertexHelper::AddUIVertexQuad(std::span<const UIVertex, 4> quad) {
  // Must be read before the insert. With 8 vertices present, the quad's indices become 8, 9, 10
  // and 10, 11, 8.
  const int start = currentVertCount();
  vertices_.insert(vertices_.end(), quad.begin(), quad.end());
  indices_.insert(indices_.end(), {start, start + 1, start + 2, start + 2, start + 3, start});
}

void VertexHelper::AddUIVertexStream(const std::vector<UIVertex>& vertices, const std::vector<int>& indices) {
  const int start = currentVertCount();
  // Checked against the caller's own vertices and before anything is appended, so a throw leaves
  // both lists as they were. With 10 vertices present, index 2 is stored as 12.
  for (int i : indices) CheckIndex(i, static_cast<int>(vertices.size()));
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  for (int i : indices) indices_.push_back(start + i);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
  const int start = currentVertCount();
  // The integer division has to come first: for 8 vertices, 8 / 3 * 3 gives 6.
  const int whole = static_cast<int>(stream.size() / 3 * 3);  // a trailing partial triangle is left out
  vertices_.insert(vertices_.end(), stream.begin(), stream.begin() + whole);
  const std::size_t at = indices_.size();
  indices_.resize(at + static_cast<std::size_t>(whole));  // one resize, not one push_back a vertex
  for (int i = 0; i < whole; ++i) indices_[at + static_cast<std::size_t>(i)] = start + i;
}

// Undoes vertex sharing: a quad with 4 vertices and 6 indices yields 6 vertices, which
// AddUIVertexTriangleStream can take back after a Clear.
void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
  stream.clear();
  stream.reserve(indices_.size());
  for (int i : indices_) stream.push_back(vertices_[static_cast<std::size_t>(i)]);
}

void VertexHelper::FillMesh(UIMesh& mesh) const {
  mesh.vertices = vertices_;
  mesh.indices = indices_;
}

}  // namespace kova::platform
