/*
 * Turns a registered type name into work on a GameObject: adding builds the component with the
 * entry's factory and passes ownership to the object, getting tests its components in order with
 * ComponentIs.
 */
#include "platform/reflection/components_by_name.h"

#include <memory>

#include "platform/reflection/types.h"

namespace kova::platform {

Component* AddComponent(GameObject& object, std::string_view typeName) {
  const TypeInfo* type = Types::Find(typeName);
  return type != nullptr ? AddComponent(object, *type) : nullptr;
}

Component* AddComponent(GameObject& object, const TypeInfo& type) {
  std::unique_ptr<Component> component(type.NewComponent());
  if (component == nullptr) return nullptr;
  return object.AddComponent(std::move(component));
}

Component* GetComponent(GameObject& object, std::string_view typeName) {
  const TypeInfo* type = Types::Find(typeName);
  if (type == nullptr) return nullptr;
  for (Component* component : object.components()) {
    if (component != nullptr && ComponentIs(*component, *type)) return component;
  }
  return nullptr;
}

bool ComponentIs(const Component& component, const TypeInfo& type) {
  const ClassedPointer classed = Classify(&component);
  // The base chain needs only ClassInfo, so a component whose own class has no registry entry can
  // still match here; interfaces are recorded on entries, hence the second step.
  if (classed.cls->IsA(type.Class())) return true;
  const TypeInfo* actual = Types::Of(*classed.cls);
  return actual != nullptr && actual->Implements(type.Class());
}

}  // namespace kova::platform
