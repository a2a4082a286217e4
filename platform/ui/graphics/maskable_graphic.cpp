/*
 * Gives a graphic the stencil test that matches the enabled masks above it. StencilDepth counts
 * those masks, and GetModifiedMaterial turns the count into a reference value and holds the copy
 * made for it. Mask chooses the bit it writes by the same count, so a change to the counting
 * affects writers and testers together.
 */
#include "platform/ui/graphics/maskable_graphic.h"

#include "platform/render/material.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphics/mask.h"
#include "platform/ui/graphics/stencil_material.h"

namespace kova::platform {
namespace {

// An object counts as one level however many masks it carries, and a mask being destroyed no
// longer counts.
bool HasEnabledMask(const GameObject& object) {
  for (Component* c : object.components()) {
    if (auto* mask = dynamic_cast<Mask*>(c); mask != nullptr && !mask->IsDestroying() && mask->MaskEnabled()) return true;
  }
  return false;
}

bool HasSortingCanvas(const GameObject& object) {
  for (Component* c : object.components()) {
    if (auto* canvas = dynamic_cast<Canvas*>(c); canvas != nullptr && canvas->IsActive() && canvas->overrideSorting()) {
      return true;
    }
  }
  return false;
}

}  // namespace

int detail::StencilDepth(const Transform& t) {
  // A sorting canvas on the object itself cuts it off from all masks above.
  if (HasSortingCanvas(*t.gameObject())) return 0;
  int depth = 0;
  for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) {
    // The mask is counted before the canvas check, so a mask on the same object as the sorting
    // canvas still applies.
    if (HasEnabledMask(*p->gameObject()) && ++depth == kStencilBits) break;
    if (HasSortingCanvas(*p->gameObject())) break;
  }
  return depth;
}

void MaskableGraphic::SetMaskable(bool maskable) {
  if (maskable == maskable_) return;
  maskable_ = maskable;
  detail::MarkStructureChanged();
  SetMaterialDirty();
}

Material* MaskableGraphic::GetModifiedMaterial(Material* baseMaterial) {
  Material* previous = maskMaterial_.Get();
  Material* result = baseMaterial;
  maskMaterial_ = nullptr;
  // An object with an enabled mask gets no test here, since Mask::GetModifiedMaterial already
  // builds one for it.
  const int depth = maskable_ && IsActive() && !HasEnabledMask(*gameObject()) ? detail::StencilDepth(*transform()) : 0;
  if (depth > 0) {
    // Three masks give 7: the lowest three bits must all be set, and the write mask of 0 leaves
    // the stencil unchanged.
    const int reference = (1 << depth) - 1;
    result = detail::StencilMaterial::Add(baseMaterial, reference, StencilOp::Keep, CompareFunction::Equal,
                                          ColorWriteMask::All, reference, 0);
    if (result != baseMaterial) maskMaterial_ = result;
  }
  detail::StencilMaterial::Remove(previous);  // after the new one is held: the same copy stays
  return result;
}

void MaskableGraphic::RecalculateMasking() { SetMaterialDirty(); }

void MaskableGraphic::OnDisable() {
  Graphic::OnDisable();
  detail::StencilMaterial::Remove(maskMaterial_.Get());
  maskMaterial_ = nullptr;
}

}  // namespace kova::platform
