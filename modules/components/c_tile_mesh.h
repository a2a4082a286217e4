// A UI graphic drawing one map tile (flat) or one raised wall face, in plain or isometric
// projection, from its own three fields. The UI asks for the mesh when the vertices are dirty:
// writing a field does not rebuild it (call SetVerticesDirty). Main thread.
#pragma once

#include "platform/math.h"
#include "platform/ui.h"

namespace kova {

class CTileMesh : public platform::MaskableGraphic {
 public:
  float size = 10;           // the tile's edge
  bool isIsometric = false;
  float height = 0;          // the wall's height; 0 draws the flat tile

  // (x + y, (y - x) / 2, 0).
  static platform::Vector3 IosToScreen(const platform::Vector3& p);
  // (y + x / 2, y - x / 2, 0): not the inverse of IosToScreen.
  static platform::Vector3 ScreenbToIso(const platform::Vector3& p);

 protected:
  // Four vertices in the graphic's colour, triangles (0, 1, 2) and (2, 3, 0): the tile's
  // corners, or with a height the face raised on the corners' right-hand edge.
  void OnPopulateMesh(platform::VertexHelper& vh) override;
};

}  // namespace kova
