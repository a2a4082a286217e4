// Adding and getting components by registered type name, for boot's game entry, the object
// utilities and the templates. Main thread only, like the scene objects. An unknown name, or
// a name that is no component type, gives null and never throws.
#pragma once

#include <string_view>

#include "platform/engine.h"
#include "platform/reflection/type_info.h"

namespace kova::platform {

// A new component of the named type added to `object` (Awake and OnEnable run inside, as for
// any AddComponent); null when the name is unknown or the type is abstract or no component.
Component* AddComponent(GameObject& object, std::string_view typeName);
Component* AddComponent(GameObject& object, const TypeInfo& type);
// The first component of `object`, in component order, whose class is the named type, derives
// from it or implements it as an interface; null when there is none.
Component* GetComponent(GameObject& object, std::string_view typeName);
// `component` is of `type` in the sense of GetComponent.
bool ComponentIs(const Component& component, const TypeInfo& type);

}  // namespace kova::platform
