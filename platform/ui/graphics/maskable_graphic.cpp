#include "platform/ui/graphics/maskable_graphic.h"

namespace kova::platform {

void MaskableGraphic::SetMaskable(bool maskable) {
  if (maskable == maskable_) return;
  maskable_ = maskable;
  SetMaterialDirty();
}

Material* MaskableGraphic::GetModifiedMaterial(Material* baseMaterial) { return baseMaterial; }

}  // namespace kova::platform
