// What the two start-up screens share: a new instance of a start-up template placed under the
// UI root "UIRoot" (its world placement kept, then local position 0 and scale 1), and the named
// parts found anywhere below it, inactive ones included. Main thread.
#pragma once

#include <string_view>

#include "foundation/game_object_util_plugin.h"
#include "platform/engine/game_object.h"

namespace kova {

// Null when the template is missing from the first-package resources (which log it).
platform::GameObject* InstantiateUnderUIRoot(std::string_view templateName);

// The component of registered type `type` on the descendant `name`, as a T; null when missing.
template <class T>
T* ChildComponent(platform::GameObject* root, std::string_view name, std::string_view type) {
  return dynamic_cast<T*>(GameObjectUtil_Plugin::GetChildComponent(root->transform(), name, type));
}

}  // namespace kova
