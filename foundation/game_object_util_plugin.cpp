/*
 * Finds a descendant by a recursive walk that tests a node before its children, then steps from
 * the transform to its object and to a component by name.
 */
#include "foundation/game_object_util_plugin.h"

#include "platform/reflection/components_by_name.h"

namespace kova {

using platform::Transform;

Transform* GameObjectUtil_Plugin::GetChildByName(Transform* tar, std::string_view name) {
  if (tar == nullptr) return nullptr;
  if (tar->name() == name) return tar;
  for (int i = 0; i < tar->childCount(); ++i) {
    // The first hit ends the walk, so with duplicate names a deep match under child 0 wins over
    // child 1 itself.
    if (Transform* found = GetChildByName(tar->GetChild(i), name)) return found;
  }
  return nullptr;
}

platform::GameObject* GameObjectUtil_Plugin::GetChildObjByName(Transform* tar, std::string_view name) {
  Transform* found = GetChildByName(tar, name);
  return found == nullptr ? nullptr : found->gameObject();
}

platform::Component* GameObjectUtil_Plugin::GetChildComponent(Transform* tar, std::string_view childName,
                                                              std::string_view comName) {
  platform::GameObject* child = GetChildObjByName(tar, childName);
  return child == nullptr ? nullptr : platform::GetComponent(*child, comName);
}

}  // namespace kova
