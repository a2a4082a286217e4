/*
 * Scene-object helpers built on one recursive walk and on two services. Layer, tag and component
 * collection go through Walk, and searches by name are handed to GameObjectUtil_Plugin. Component
 * type names are resolved by AssemblyLoader, and an unknown name ends the call with an empty
 * result.
 */
#include "runtime/entry/game_object_util.h"

#include <functional>

#include "foundation/assembly_loader.h"
#include "foundation/game_object_util_plugin.h"
#include "platform/reflection.h"
#include "platform/reflection/components_by_name.h"

namespace kova {

using platform::GameObject;
using platform::Transform;

namespace {

// Visits obj and every descendant, depth first; `activeOnly` skips inactive descendants and
// what lies below them.
void Walk(GameObject* obj, bool activeOnly, const std::function<void(GameObject&)>& visit) {
  // The start object is visited before any active check, so an inactive root is still processed
  // even with activeOnly set.
  visit(*obj);
  Transform* t = obj->transform();
  // The index runs over the live child list, so a visitor must not remove or reorder children, or
  // some would be skipped. The visitors here only set tags and layers or read components.
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* child = t->GetChild(i)->gameObject();
    // activeSelf is the child's own flag, so an inactive ancestor above the start object does not
    // stop the walk.
    if (activeOnly && !child->activeSelf()) continue;
    Walk(child, activeOnly, visit);
  }
}

}  // namespace

GameObject* GameObjectUtil::CreateGameObj(const std::string& name) { return GameObject::Create(name); }

void GameObjectUtil::SetGameObjLayer(GameObject* obj, int layer) {
  if (obj == nullptr) return;
  Walk(obj, false, [layer](GameObject& o) { o.SetLayer(layer); });
}

void GameObjectUtil::SetGameObjTag(GameObject* obj, const std::string& tag) {
  if (obj == nullptr) return;
  Walk(obj, true, [&tag](GameObject& o) { o.SetTag(tag); });
}

void GameObjectUtil::SetGameObjTagAndLayer(GameObject* obj, const std::string& tag, int layer) {
  if (obj == nullptr) return;
  // Unlike SetGameObjTag, this also tags inactive descendants, because the tag travels with the
  // layer over the whole subtree.
  Walk(obj, false, [&tag, layer](GameObject& o) {
    o.SetTag(tag);
    o.SetLayer(layer);
  });
}

Transform* GameObjectUtil::GetChildByName(Transform* tar, std::string_view name) {
  return GameObjectUtil_Plugin::GetChildByName(tar, name);
}

GameObject* GameObjectUtil::GetChildObjByName(Transform* tar, std::string_view name) {
  return GameObjectUtil_Plugin::GetChildObjByName(tar, name);
}

platform::Component* GameObjectUtil::GetChildComponent(Transform* tar, std::string_view childName,
                                                       std::string_view comName) {
  return GameObjectUtil_Plugin::GetChildComponent(tar, childName, comName);
}

std::vector<platform::Component*> GameObjectUtil::GetComponentsInChildren(Transform* tar, std::string_view typeName) {
  std::vector<platform::Component*> found;
  const platform::TypeInfo* type = AssemblyLoader::Instance()->GetDefType(typeName);
  if (tar == nullptr || type == nullptr) return found;
  // Results come in walk order: a parent's components before its children's, and siblings in their
  // child order.
  Walk(tar->gameObject(), false, [&](GameObject& o) {
    for (platform::Component* c : o.components()) {
      if (platform::ComponentIs(*c, *type)) found.push_back(c);
    }
  });
  return found;
}

platform::Component* GameObjectUtil::AddComponent(GameObject* go, std::string_view componentName) {
  const platform::TypeInfo* type = AssemblyLoader::Instance()->GetDefType(componentName);
  if (go == nullptr || type == nullptr) return nullptr;
  // Reusing a match makes repeated calls harmless, but it also means a second component of the
  // same type cannot be added this way.
  for (platform::Component* c : go->components()) {
    if (platform::ComponentIs(*c, *type)) return c;
  }
  // The platform:: qualifier is needed: unqualified, the name would find this class's own
  // AddComponent, which takes a pointer and a type name.
  return platform::AddComponent(*go, *type);
}

platform::Component* GameObjectUtil::AddBoxCollider2D(GameObject* go) {
  if (go == nullptr) return nullptr;
  return AddComponent(go, "BoxCollider2D");
}

}  // namespace kova
