/*
 * Delivers UI change notifications to the behaviours of one object or of a whole subtree. A
 * subtree's objects are listed before the first handler runs, and each object's components just
 * before their own handlers. Both lists hold Refs that are checked again when their turn comes, so
 * what an earlier handler destroyed or disabled is skipped.
 */
#include "platform/ui/ui_behaviour.h"

#include <vector>

#include "platform/console.h"

namespace kova::platform::detail {
namespace {

template <class Call>
void NotifyObject(GameObject& object, Call call) {
  const std::vector<Ref<Component>> components(object.components().begin(), object.components().end());
  for (const Ref<Component>& ref : components) {
    auto* behaviour = dynamic_cast<UIBehaviour*>(ref.Get());
    if (behaviour == nullptr || !behaviour->IsActive()) continue;
    try {
      call(*behaviour);
    } catch (...) {
      Console::ReportCurrentException();
    }
  }
}

void CollectActive(Transform& root, std::vector<Ref<GameObject>>& objects) {
  // An inactive object ends the walk here, since nothing below it can be active in the hierarchy.
  // Parents are listed before their children.
  if (!root.gameObject()->activeInHierarchy()) return;
  objects.emplace_back(root.gameObject());
  for (int i = 0; i < root.childCount(); ++i) CollectActive(*root.GetChild(i), objects);
}

template <class Call>
void NotifySubtree(Transform& root, Call call) {
  std::vector<Ref<GameObject>> objects;
  CollectActive(root, objects);
  for (const Ref<GameObject>& ref : objects) {
    if (GameObject* object = ref.Get(); object != nullptr && object->activeInHierarchy()) NotifyObject(*object, call);
  }
}

}  // namespace

void UiNotify::DimensionsChanged(GameObject& object) {
  NotifyObject(object, [](UIBehaviour& b) { b.OnRectTransformDimensionsChange(); });
}

void UiNotify::CanvasGroupChanged(Transform& root) {
  NotifySubtree(root, [](UIBehaviour& b) { b.OnCanvasGroupChanged(); });
}

void UiNotify::CanvasHierarchyChanged(Transform& root) {
  NotifySubtree(root, [](UIBehaviour& b) { b.OnCanvasHierarchyChanged(); });
}

}  // namespace kova::platform::detail
