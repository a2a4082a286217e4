#include "platform/ui/raycast/base_raycaster.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/ui/sorting_layer.h"

namespace kova::platform {
namespace {

std::vector<Ref<BaseRaycaster>>& enabledRaycasters() {
  static std::vector<Ref<BaseRaycaster>> list;
  return list;
}

}  // namespace

std::vector<BaseRaycaster*> BaseRaycaster::raycasters() {
  std::vector<BaseRaycaster*> found;
  for (const Ref<BaseRaycaster>& ref : enabledRaycasters()) {
    if (BaseRaycaster* caster = ref.Get(); caster != nullptr && caster->IsActive()) found.push_back(caster);
  }
  return found;
}

void BaseRaycaster::RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& results) {
  results.clear();
  for (BaseRaycaster* caster : raycasters()) caster->Raycast(screenPoint, results);
  std::stable_sort(results.begin(), results.end(), Nearer);
}

bool BaseRaycaster::Nearer(const RaycastResult& a, const RaycastResult& b) {
  if (a.module != b.module) {
    const Camera* ca = a.module ? a.module->eventCamera() : nullptr;
    const Camera* cb = b.module ? b.module->eventCamera() : nullptr;
    if ((ca == nullptr) != (cb == nullptr)) return ca == nullptr;
    if (ca != nullptr && ca->depth() != cb->depth()) return ca->depth() > cb->depth();
  }
  const int layerA = SortingLayer::GetLayerValueFromID(a.sortingLayer);
  const int layerB = SortingLayer::GetLayerValueFromID(b.sortingLayer);
  if (layerA != layerB) return layerA > layerB;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  if (a.depth != b.depth) return a.depth > b.depth;
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.index < b.index;
}

void BaseRaycaster::OnEnable() {
  auto& list = enabledRaycasters();
  std::erase_if(list, [this](const Ref<BaseRaycaster>& ref) { return !ref || ref.Get() == this; });
  list.emplace_back(this);
}

void BaseRaycaster::OnDisable() {
  std::erase_if(enabledRaycasters(), [this](const Ref<BaseRaycaster>& ref) { return !ref || ref.Get() == this; });
}

}  // namespace kova::platform
