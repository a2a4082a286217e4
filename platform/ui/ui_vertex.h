// The vertex of UI meshes, as the text generator and graphics fill them.
// Positions are in the generating graphic's local pixels, y up; uv0 samples its texture.
#pragma once

#include "platform/math.h"

namespace kova::platform {

struct UIVertex {
  Vector3 position;
  Color32 color = {255, 255, 255, 255};
  Vector2 uv0;
};

}  // namespace kova::platform
