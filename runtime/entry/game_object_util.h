// GameObjectUtil: scene-object helpers for the client and the scripts: create objects, set the
// layer (whole subtree) or the tag (the object and its active descendants), find a descendant
// by name (inactive ones included, the object itself first), get or add components by their
// registered type name. A null object finds nothing and changes nothing. Main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace kova {

class GameObjectUtil {
 public:
  static platform::GameObject* CreateGameObj(const std::string& name);
  static void SetGameObjLayer(platform::GameObject* obj, int layer);
  static void SetGameObjTag(platform::GameObject* obj, const std::string& tag);
  static void SetGameObjTagAndLayer(platform::GameObject* obj, const std::string& tag, int layer);
  static platform::Transform* GetChildByName(platform::Transform* tar, std::string_view name);
  static platform::GameObject* GetChildObjByName(platform::Transform* tar, std::string_view name);
  static platform::Component* GetChildComponent(platform::Transform* tar, std::string_view childName,
                                                std::string_view comName);
  // Every component of the type AssemblyLoader resolves, on tar and its whole subtree.
  static std::vector<platform::Component*> GetComponentsInChildren(platform::Transform* tar, std::string_view typeName);
  // The component of that type already on go, else a new one; null for an unknown type.
  static platform::Component* AddComponent(platform::GameObject* go, std::string_view componentName);
  // The 2D box collider already on go, else a new one, by its registered type name
  // "BoxCollider2D": null while no such component type is registered (no 2D physics yet).
  static platform::Component* AddBoxCollider2D(platform::GameObject* go);
};

}  // namespace kova
