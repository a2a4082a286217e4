// GameObjectUtil_Plugin: descendants of a scene object found by name. The search covers `tar`
// itself and its whole subtree, inactive objects included, depth first with children in their
// order; names compare exactly. Main thread, like the scene; a null `tar` finds nothing.
#pragma once

#include <string_view>

#include "platform/engine.h"

namespace kova {

class GameObjectUtil_Plugin {
 public:
  // The first transform whose object is named `name`, or null.
  static platform::Transform* GetChildByName(platform::Transform* tar, std::string_view name);
  static platform::GameObject* GetChildObjByName(platform::Transform* tar, std::string_view name);
  // The component of the registered type `comName` (or one derived from it) on that descendant;
  // null when the descendant or the component is missing.
  static platform::Component* GetChildComponent(platform::Transform* tar, std::string_view childName,
                                                std::string_view comName);
};

}  // namespace kova
