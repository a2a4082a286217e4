// Inside the UI layer: the stencil materials of masks and the graphics they mask, one shared
// copy per base material and stencil state, counted so the copy goes when its last user gives
// it back. Main thread.
#pragma once

#include "platform/render/material.h"

namespace kova::platform::detail {

// The stencil buffer's bits: one per nesting level of masks, so masks nest at most this deep.
inline constexpr int kStencilBits = 8;

class StencilMaterial {
 public:
  // A copy of `base` with these stencil values, taking one count; `base` itself when its shader
  // has no stencil properties; null for null.
  static Material* Add(Material* base, int stencilId, StencilOp operation, CompareFunction compare, int colorWriteMask,
                       int readMask, int writeMask);
  // Gives one count back; the copy is destroyed with its last. Other materials are ignored.
  static void Remove(Material* material);
};

}  // namespace kova::platform::detail
