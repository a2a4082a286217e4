// The vertex of UI meshes, as the text generator and graphics fill them.
// Positions are in the generating graphic's local pixels, y up; uv0 samples its texture. The
// other members are carried through mesh effects untouched (zero unless an effect sets them).
#pragma once

#include "platform/math.h"

namespace kova::platform {

struct UIVertex {
  Vector3 position;
  Color32 color = {255, 255, 255, 255};
  Vector2 uv0;
  Vector2 uv1;
  Vector2 uv2;
  Vector2 uv3;
  Vector3 normal;
  Vector4 tangent;
};

}  // namespace kova::platform
