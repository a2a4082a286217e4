// A graphic that masks can clip: its masking step (a material modifier) gives it the stencil
// test of the masks above it, and rect masks above it clip it to their rectangle. Main thread.
#pragma once

#include "platform/ui/graphics/graphic.h"
#include "platform/ui/graphics/material_modifier.h"

namespace kova::platform {

class MaskableGraphic : public Graphic, public IMaterialModifier {
 public:
  MaskableGraphic() = default;

  // False: masks and rect masks above leave this graphic alone.
  bool maskable() const { return maskable_; }
  void SetMaskable(bool maskable);

  // The masking step; subclasses that change the material for rendering call it first.
  Material* GetModifiedMaterial(Material* baseMaterial) override;

 private:
  bool maskable_ = true;
};

}  // namespace kova::platform
