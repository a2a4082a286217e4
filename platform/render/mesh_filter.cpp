/*
 * Makes a filter's own copy by passing each list of the shared mesh to a new one, stored where
 * sharedMesh(), and so the renderer, reads it.
 */
#include "platform/render/mesh_filter.h"

#include "platform/render/mesh.h"

namespace kova::platform {

Mesh* MeshFilter::mesh() {
  Mesh* shared = mesh_.Get();
  if (shared == nullptr || ownMesh_) return shared;
  auto* copy = Object::Create<Mesh>(shared->name() + " Instance");
  copy->SetVertices(shared->vertices());
  copy->SetUV(shared->uv());
  copy->SetColors32(shared->colors32());
  copy->SetTriangles(shared->triangles());
  mesh_ = copy;
  ownMesh_ = true;
  return copy;
}

}  // namespace kova::platform
