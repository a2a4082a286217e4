/*
 * Has the graphic on the same object rebuild its vertices when a mesh effect is enabled or
 * disabled.
 */
#include "platform/ui/graphics/mesh_effect.h"

#include "platform/ui/graphics/graphic.h"

namespace kova::platform {

Graphic* BaseMeshEffect::graphic() const { return GetComponent<Graphic>(); }

void BaseMeshEffect::OnEnable() { SetGraphicDirty(); }

void BaseMeshEffect::OnDisable() { SetGraphicDirty(); }

void BaseMeshEffect::SetGraphicDirty() const {
  // A graphic already being destroyed is left alone.
  if (Graphic* g = graphic(); g != nullptr && !g->IsDestroying()) g->SetVerticesDirty();
}

}  // namespace kova::platform
