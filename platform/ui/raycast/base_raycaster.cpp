/*
 * Keeps the list of enabled ray casters and merges their hits into one order. OnEnable and
 * OnDisable maintain the list, raycasters() takes a filtered snapshot of it, and RaycastAll asks
 * each caster in turn and sorts what they append. KeyNearer holds the comparison for both
 * RaycastAll and Nearer.
 */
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

namespace {

// A hit with what the order reads from outside it, looked up once per hit instead of once per
// comparison.
struct SortKey {
  const RaycastResult* hit;
  const Camera* camera;
  int layer;
};

SortKey KeyOf(const RaycastResult& hit, const Camera* camera) {
  return {&hit, camera, SortingLayer::GetLayerValueFromID(hit.sortingLayer)};
}

bool KeyNearer(const SortKey& ka, const SortKey& kb) {
  const RaycastResult& a = *ka.hit;
  const RaycastResult& b = *kb.hit;
  // Cameras matter only between different casters. Two without a camera, or with cameras of equal
  // depth, fall through to the sorting layer.
  if (a.module != b.module) {
    const Camera* ca = ka.camera;
    const Camera* cb = kb.camera;
    if ((ca == nullptr) != (cb == nullptr)) return ca == nullptr;
    if (ca != nullptr && ca->depth() != cb->depth()) return ca->depth() > cb->depth();
  }
  if (ka.layer != kb.layer) return ka.layer > kb.layer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  if (a.depth != b.depth) return a.depth > b.depth;
  if (a.distance != b.distance) return a.distance < b.distance;
  // The index counts within one caster, so hits of different casters can tie here; the stable sort
  // then keeps the order in which the casters were asked.
  return a.index < b.index;
}

const Camera* CameraOf(const RaycastResult& hit) { return hit.module ? hit.module->eventCamera() : nullptr; }

}  // namespace

void BaseRaycaster::RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& results) {
  results.clear();
  // Loops over a snapshot, so a caster enabled or disabled during a Raycast does not disturb the
  // iteration.
  for (BaseRaycaster* caster : raycasters()) caster->Raycast(screenPoint, results);
  if (results.size() < 2) return;
  // Each caster's hits come in one run: its camera is asked once per run.
  std::vector<SortKey> keys;
  keys.reserve(results.size());
  for (std::size_t i = 0; i < results.size(); ++i) {
    // The test for i > 0 also guards keys.back(), which needs at least one key.
    const bool sameModule = i > 0 && results[i].module == results[i - 1].module;
    keys.push_back(KeyOf(results[i], sameModule ? keys.back().camera : CameraOf(results[i])));
  }
  std::stable_sort(keys.begin(), keys.end(), KeyNearer);
  // The keys point into results, so the sorted hits go to a new vector; writing them back in place
  // would overwrite hits still to be read.
  std::vector<RaycastResult> sorted;
  sorted.reserve(keys.size());
  for (const SortKey& key : keys) sorted.push_back(*key.hit);
  results = std::move(sorted);
}

bool BaseRaycaster::Nearer(const RaycastResult& a, const RaycastResult& b) {
  return KeyNearer(KeyOf(a, CameraOf(a)), KeyOf(b, CameraOf(b)));
}

void BaseRaycaster::OnEnable() {
  auto& list = enabledRaycasters();
  // Removing an earlier entry first keeps a caster listed once and puts it last when enabled
  // again; references that no longer resolve are swept out too.
  std::erase_if(list, [this](const Ref<BaseRaycaster>& ref) { return !ref || ref.Get() == this; });
  list.emplace_back(this);
}

void BaseRaycaster::OnDisable() {
  std::erase_if(enabledRaycasters(), [this](const Ref<BaseRaycaster>& ref) { return !ref || ref.Get() == this; });
}

}  // namespace kova::platform
