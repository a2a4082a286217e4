// The mesh renderer: draws the mesh of the MeshFilter on its object, unlit and depth-tested:
// the material's main texture times its "_Color" times the mesh's vertex colours (white
// without a material), perspective-correct under a perspective camera. Triangles reaching
// behind the camera's near plane are left out whole (no clipping). Main thread.
#pragma once

#include <vector>

#include "platform/render/raster/rasterizer.h"
#include "platform/render/renderer.h"

namespace kova::platform {

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;

  void Draw(DrawContext& context) override;

 private:
  std::vector<RasterVertex> scratch_;
  std::vector<int> indices_;
};

}  // namespace kova::platform
