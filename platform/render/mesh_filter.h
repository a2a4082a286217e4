// The mesh filter: which mesh a MeshRenderer on the same object draws. Main thread. The mesh
// is not kept alive by the filter.
#pragma once

#include "platform/engine.h"

namespace kova::platform {

class Mesh;

class MeshFilter : public Component {
 public:
  MeshFilter() = default;

  Mesh* sharedMesh() const { return mesh_.Get(); }
  void SetSharedMesh(Mesh* mesh) { mesh_ = mesh; }
  // This filter's own mesh: a copy of the shared one made at the first read (which becomes the
  // shared mesh), so editing it leaves other filters alone; null without a mesh.
  Mesh* mesh();
  void SetMesh(Mesh* mesh) { mesh_ = mesh; }

 private:
  Ref<Mesh> mesh_;
  bool ownMesh_ = false;
};

}  // namespace kova::platform
