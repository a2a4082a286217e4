/*
 * Keeps the list of enabled renderers and turns it into draw items for one camera. OnEnable
 * appends to the list and OnDisable removes from it; allRenderers narrows it to the live, active
 * ones, and CollectItems narrows those again by culling mask. Each item's closure holds a Ref and
 * not a raw pointer, so a renderer destroyed before its item is drawn is skipped.
 */
#include "platform/render/renderer.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/console.h"
#include "platform/render/camera.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/material.h"
#include "platform/ui/sorting_layer.h"

namespace kova::platform {
namespace {

std::vector<Ref<Renderer>>& enabledRenderers() {
  static std::vector<Ref<Renderer>> renderers;
  return renderers;
}

}  // namespace

std::vector<Renderer*> Renderer::allRenderers() {
  std::vector<Renderer*> found;
  for (const Ref<Renderer>& ref : enabledRenderers()) {
    if (Renderer* renderer = ref.Get(); renderer != nullptr && renderer->isActiveAndEnabled()) found.push_back(renderer);
  }
  return found;
}

std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID_); }

void Renderer::SetSortingLayerName(const std::string& name) {
  const int id = SortingLayer::NameToID(name);
  if (id < 0) {
    Console::Warning(fmt::format("Renderer '{}': there is no sorting layer named '{}'", this->name(), name));
    return;
  }
  sortingLayerID_ = id;
}

void Renderer::SetSortingOrder(int order) { sortingOrder_ = std::clamp(order, -32768, 32767); }

void Renderer::SetSharedMaterial(Material* material) {
  shared_ = material;
  ownMaterial_ = false;
}

// The copy is made once: ownMaterial_ makes later reads return it, until SetSharedMaterial clears
// the flag.
Material* Renderer::material() {
  Material* shared = shared_.Get();
  if (shared == nullptr || ownMaterial_) return shared;
  auto* copy = Object::Create<Material>(*shared);
  copy->SetName(shared->name() + " (Instance)");
  shared_ = copy;
  ownMaterial_ = true;
  return copy;
}

void Renderer::CollectItems(const Camera* camera, std::vector<DrawItem>& items) {
  if (camera == nullptr) return;
  for (Renderer* renderer : allRenderers()) {
    const int layer = renderer->gameObject()->layer();
    // The range test comes first because a shift by a negative count or by 32 and more is
    // undefined.
    if (layer < 0 || layer >= 32 || (camera->cullingMask() & (1 << layer)) == 0) continue;
    DrawItem item;
    item.layerValue = SortingLayer::GetLayerValueFromID(renderer->sortingLayerID());
    item.order = renderer->sortingOrder();
    item.canvas = false;
    item.draw = [ref = Ref<Renderer>(renderer)](DrawContext& context) {
      if (Renderer* live = ref.Get()) live->Draw(context);
    };
    items.push_back(std::move(item));
  }
}

void Renderer::OnEnable() {
  auto& renderers = enabledRenderers();
  // Drops entries whose renderer is gone along with this one's old entry, so a renderer is listed
  // once and goes to the end when enabled again.
  std::erase_if(renderers, [this](const Ref<Renderer>& ref) { return !ref || ref.Get() == this; });
  renderers.emplace_back(this);
}

void Renderer::OnDisable() {
  std::erase_if(enabledRenderers(), [this](const Ref<Renderer>& ref) { return !ref || ref.Get() == this; });
}

}  // namespace kova::platform
