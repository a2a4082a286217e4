// A thicker outline: the engine's outline step applied pxNum times in a row, each pass
// outlining the whole mesh so far (the mesh grows five times per pass, the unchanged mesh
// drawn last). Script-facing pxNum; main thread, mesh rebuild.
#pragma once

#include <cstdint>

#include "platform/ui.h"
#include "uikit/texteffects/outline_pool.h"

namespace kova {

class COutline : public platform::Outline {
 public:
  template <class T>
  using OPool = OutlineObjectPool<T>;
  template <class T>
  using LPool = OutlineListPool<T>;

  COutline() = default;

  // Most triangle-stream entries a mesh may reach: a pass that would go past it is not made,
  // with one engine-console warning per effect (pxNum is a script field, and each pass
  // multiplies the mesh by five).
  static inline int VertexLimit = 1000000;

  // No pass while not active or with pxNum <= 0.
  void ModifyMesh(platform::VertexHelper& vh) override;

  std::int32_t pxNum = 1;

 private:
  bool warnedLimit_ = false;
};

}  // namespace kova
