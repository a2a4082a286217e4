/*
 * Makes the graphic on the same object write the stencil bits that maskable graphics below it
 * test. GetModifiedMaterial picks the bits from the number of enabled masks above and holds the
 * resulting copy in maskMaterial_ until it is replaced or the mask is disabled. Enabling or
 * disabling shifts the depth of the whole subtree, so StencilChanged marks the materials there for
 * rebuilding.
 */
#include "platform/ui/graphics/mask.h"

#include <fmt/format.h>

#include "platform/console.h"
#include "platform/render/material.h"
#include "platform/ui/graphics/maskable_graphic.h"
#include "platform/ui/graphics/stencil_material.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"

namespace kova::platform {
namespace {

// Depth-first, children in order, with its own stack: subtrees of any depth.
void RecalculateBelow(Transform& top) {
  std::vector<Transform*> pending{&top};
  while (!pending.empty()) {
    Transform* node = pending.back();
    pending.pop_back();
    for (Component* c : node->gameObject()->components()) {
      if (auto* graphic = dynamic_cast<MaskableGraphic*>(c)) graphic->RecalculateMasking();
    }
    // Pushed last to first, so that the first child is popped next.
    for (int i = node->childCount() - 1; i >= 0; --i) pending.push_back(node->GetChild(i));
  }
}

}  // namespace

void Mask::SetShowMaskGraphic(bool show) {
  if (show == showMaskGraphic_) return;
  showMaskGraphic_ = show;
  if (Graphic* g = graphic()) g->SetMaterialDirty();
}

Graphic* Mask::graphic() const { return GetComponent<Graphic>(); }

RectTransform* Mask::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

bool Mask::MaskEnabled() const { return IsActive() && graphic() != nullptr; }

Material* Mask::GetModifiedMaterial(Material* baseMaterial) {
  Material* previous = maskMaterial_.Get();
  maskMaterial_ = nullptr;
  Material* result = baseMaterial;
  if (MaskEnabled()) {
    const int depth = detail::StencilDepth(*transform());
    if (depth >= detail::kStencilBits) {
      if (!warnedTooDeep_) {
        Console::Warning(
            fmt::format("Mask '{}': masks nest at most {} deep; this one masks nothing", name(), detail::kStencilBits));
      }
      warnedTooDeep_ = true;
    } else {
      // At depth 2, bit is 4: the reference is 7, the read mask 3 and the write mask 7. Pixels
      // where both outer masks have set their bits pass, and get 7 written.
      const int bit = 1 << depth;
      const int colour = showMaskGraphic_ ? ColorWriteMask::All : ColorWriteMask::None;
      // The outermost mask tests nothing and writes all eight bits, replacing whatever value the
      // stencil held inside its shape.
      result = depth == 0 ? detail::StencilMaterial::Add(baseMaterial, 1, StencilOp::Replace, CompareFunction::Always, colour,
                                                         255, 255)
                          : detail::StencilMaterial::Add(baseMaterial, bit | (bit - 1), StencilOp::Replace,
                                                         CompareFunction::Equal, colour, bit - 1, bit | (bit - 1));
      // Only a stencil copy is held; the base material itself must not be handed to Remove later.
      if (result != baseMaterial) maskMaterial_ = result;
    }
  }
  // Comes after Add, so a copy that is wanted again is not released in between.
  detail::StencilMaterial::Remove(previous);
  return result;
}

bool Mask::IsRaycastLocationValid(const Vector2& screenPoint, Camera* eventCamera) {
  const RectTransform* rect = rectTransform();
  // A mask that is off, or has no rect, blocks no ray casts.
  if (!IsActive() || rect == nullptr) return true;
  return RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, eventCamera);
}

void Mask::OnEnable() { StencilChanged(); }

void Mask::OnDisable() {
  StencilChanged();
  // The copy is given back here rather than left for a later GetModifiedMaterial call.
  detail::StencilMaterial::Remove(maskMaterial_.Get());
  maskMaterial_ = nullptr;
}

void Mask::StencilChanged() {
  // The mask's own graphic need not be a MaskableGraphic, the only kind RecalculateBelow reaches,
  // so it is marked directly.
  if (Graphic* g = graphic()) g->SetMaterialDirty();
  RecalculateBelow(*transform());
}

}  // namespace kova::platform
