// The console window's and renders' lookups of the named descendants their template must have
// (inactive ones included). A missing child, or one without the component, is a template fault:
// InvalidOperationException naming the child and the type, never a null widget used later.
#pragma once

#include <string>
#include <string_view>

#include "platform/core.h"
#include "platform/engine.h"
#include "runtime/entry/game_object_util.h"

namespace kova::Assets::Script::Module::DebugConsole {

template <class T>
T* RequireChild(platform::Transform* root, std::string_view childName, std::string_view typeName) {
  if (auto* found = dynamic_cast<T*>(GameObjectUtil::GetChildComponent(root, childName, typeName))) return found;
  throw platform::InvalidOperationException("The console template has no " + std::string(typeName) + " \"" +
                                            std::string(childName) + "\"");
}

inline platform::GameObject* RequireChildObject(platform::Transform* root, std::string_view childName) {
  if (platform::GameObject* found = GameObjectUtil::GetChildObjByName(root, childName)) return found;
  throw platform::InvalidOperationException("The console template has no object \"" + std::string(childName) + "\"");
}

}  // namespace kova::Assets::Script::Module::DebugConsole
