// A graphic that masks can clip. Its masking step (a material modifier) gives it the stencil
// test of the enabled masks above it, up to the nearest canvas that overrides sorting; the
// rect masks above it clip it to their rectangle in the render step, culling it when nothing
// of it is left. Main thread.
#pragma once

#include <cstdint>

#include "platform/ui/graphics/graphic.h"
#include "platform/ui/graphics/material_modifier.h"

namespace kova::platform {

class MaskableGraphic : public Graphic, public IMaterialModifier {
 public:
  MaskableGraphic() = default;

  // False: masks and rect masks above leave this graphic alone.
  bool maskable() const { return maskable_; }
  void SetMaskable(bool maskable);

  // The masking step; subclasses that change the material for rendering call it first. With
  // n masks above, the material becomes a stencil copy testing equal to 2^n - 1; the mask's
  // own graphic is left to its mask.
  Material* GetModifiedMaterial(Material* baseMaterial) override;
  // Masks above changed: the material is rebuilt.
  void RecalculateMasking();

  // The rect masks' rectangle in the root canvas's space, from the last render step.
  bool hasClipRect() const { return hasClipRect_; }
  const Rect& clipRect() const { return clipRect_; }

 protected:
  void OnDisable() override;

 private:
  friend class detail::UiRuntime;

  bool maskable_ = true;
  Ref<Material> maskMaterial_;  // the stencil copy held, given back when replaced
  bool hasClipRect_ = false;
  Rect clipRect_;
  std::uint64_t clipPass_ = 0;
};

// Inside the UI layer: how many enabled masks lie above `t` (its own object left out), up to
// and including the nearest object with a canvas that overrides sorting; at most kStencilBits.
namespace detail {
int StencilDepth(const Transform& t);
}

}  // namespace kova::platform
