// Mesh effects: components that edit a graphic's mesh after the graphic built it. Every
// rebuild of a graphic passes its vertex helper to each mesh modifier on its object, in
// component order (disabled ones too: an effect checks IsActive itself); a failure escaping
// one is written to the engine console and the next one still runs. Main thread.
#pragma once

#include "platform/ui/graphics/vertex_helper.h"
#include "platform/ui/ui_behaviour.h"

namespace kova::platform {

class Graphic;

class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(VertexHelper& vh) = 0;
};

// The base of mesh effects: the graphic on the same object rebuilds when the effect is
// enabled or disabled.
class BaseMeshEffect : public UIBehaviour, public IMeshModifier {
 public:
  // The graphic on this object; null when there is none.
  Graphic* graphic() const;

 protected:
  BaseMeshEffect() = default;
  void OnEnable() override;
  void OnDisable() override;
  // Asks the graphic, when there is one, to rebuild its mesh.
  void SetGraphicDirty() const;
};

}  // namespace kova::platform
