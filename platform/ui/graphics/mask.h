// The stencil mask: the graphic on the same object writes its shape into the stencil, and the
// maskable graphics below it draw only inside that shape; ray casts at points outside its rect
// miss everything below it. Nested masks narrow each other (up to 8 deep). Needs a graphic on
// its object to mask with. Main thread.
#pragma once

#include "platform/ui/graphics/material_modifier.h"
#include "platform/ui/raycast/raycast_filter.h"
#include "platform/ui/ui_behaviour.h"

namespace kova::platform {

class Graphic;
class RectTransform;

class Mask : public UIBehaviour, public IMaterialModifier, public ICanvasRaycastFilter {
 public:
  Mask() = default;

  // False: the mask's own graphic writes the stencil but draws no colour ("_ColorMask" 0).
  bool showMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool show);
  // The graphic on this object; null when there is none.
  Graphic* graphic() const;
  RectTransform* rectTransform() const;
  // Enabled, active and with a graphic to mask with.
  bool MaskEnabled() const;

  // The mask graphic's stencil-writing material: at the first level it writes 1 always; at
  // level n it writes bit 2^n where the levels above are all set.
  Material* GetModifiedMaterial(Material* baseMaterial) override;
  bool IsRaycastLocationValid(const Vector2& screenPoint, Camera* eventCamera) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The graphics below (and the mask's own) rebuild their materials.
  void StencilChanged();

  bool showMaskGraphic_ = true;
  bool warnedTooDeep_ = false;  // the nesting warning is given once per mask
  Ref<Material> maskMaterial_;
};

}  // namespace kova::platform
