/*
 * Parses a mesh's JSON lists into plain vectors and can later hand them to an engine Mesh. The
 * vertices are read first because their count is the measure for what follows: the per-vertex
 * lists must match it and the triangle indices must stay below it. Parse touches no engine object;
 * only Make does.
 */
#include "platform/bundles/mesh_data.h"

#include <fmt/format.h>

#include "platform/bundles/descriptor_reader.h"
#include "platform/render/mesh.h"

namespace kova::platform {
namespace {

const Json& RequiredArray(const detail::DescriptorReader& read, std::string_view key) {
  const auto it = read.document().find(key);
  if (it == read.document().end() || !it->is_array()) read.Fail(fmt::format("\"{}\" is not an array", key));
  return *it;
}

// The optional per-vertex list `key`: none, or one entry per vertex.
const Json* PerVertex(const detail::DescriptorReader& read, std::string_view key, std::size_t vertices) {
  const auto it = read.document().find(key);
  // Null means the member was left out, which leaves the matching list empty. A member that is
  // present must fit, so even an empty array fails once there are vertices.
  if (it == read.document().end()) return nullptr;
  if (!it->is_array() || it->size() != vertices) read.Fail(fmt::format("\"{}\" needs one entry per vertex", key));
  return &*it;
}

}  // namespace

MeshData MeshData::Parse(std::string_view json, std::string_view source) {
  const detail::DescriptorReader read(json, source);
  MeshData data;
  std::size_t i = 0;
  for (const Json& v : RequiredArray(read, "vertices")) {
    const auto p = read.Numbers<3>(v, fmt::format("vertices[{}]", i++));
    data.vertices.push_back({p[0], p[1], p[2]});
  }
  if (const Json* uv = PerVertex(read, "uv", data.vertices.size())) {
    i = 0;
    for (const Json& t : *uv) {
      const auto q = read.Numbers<2>(t, fmt::format("uv[{}]", i++));
      data.uv.push_back({q[0], q[1]});
    }
  }
  if (const Json* colors = PerVertex(read, "colors", data.vertices.size())) {
    i = 0;
    for (const Json& c : *colors) {
      const std::string where = fmt::format("colors[{}]", i++);
      const auto q = read.Numbers<4>(c, where);
      for (float channel : q) {
        if (channel < 0 || channel > 255) read.Fail(where + " has a channel outside 0 to 255");
      }
      // The cast drops any fraction, so 127.9 is stored as 127. The range check has to come first,
      // since converting a float that does not fit a byte is undefined.
      data.colors.push_back({static_cast<std::uint8_t>(q[0]), static_cast<std::uint8_t>(q[1]),
                             static_cast<std::uint8_t>(q[2]), static_cast<std::uint8_t>(q[3])});
    }
  }
  const Json& triangles = RequiredArray(read, "triangles");
  if (triangles.size() % 3 != 0) read.Fail("\"triangles\" is not a whole number of triangles");
  i = 0;
  for (const Json& index : triangles) {
    // With 4 vertices the indices 0 to 3 pass, while 4, -1 and 1.0 fail. The type is tested first,
    // so get is reached only for integers.
    if (!index.is_number_integer() || index.get<long long>() < 0 ||
        index.get<long long>() >= static_cast<long long>(data.vertices.size())) {
      read.Fail(fmt::format("triangles[{}] is no index of a vertex", i));
    }
    data.triangles.push_back(static_cast<int>(index.get<long long>()));
    ++i;
  }
  return data;
}

Mesh* MeshData::Make(std::string name) const {
  auto* mesh = Object::Create<Mesh>(std::move(name));
  mesh->SetVertices(vertices);
  mesh->SetUV(uv);
  mesh->SetColors32(colors);
  mesh->SetTriangles(triangles);
  return mesh;
}

}  // namespace kova::platform
