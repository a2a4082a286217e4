/*
 * Runs calls stored as text by resolving object, type, component and method afresh each time, so
 * nothing is cached between runs. Problems found while resolving become warnings; exceptions
 * thrown further on are caught per call in InvokePersistentCalls.
 */
#include "platform/reflection/persistent_call.h"

#include <fmt/format.h>

#include "platform/console.h"
#include "platform/reflection/components_by_name.h"
#include "platform/reflection/types.h"

namespace kova::platform {
namespace {

void InvokeOne(const PersistentCall& call) {
  GameObject* object = call.target.Get();
  const std::string name = fmt::format("{}.{}", call.component.empty() ? "GameObject" : call.component, call.method);
  if (object == nullptr) return Console::Warning(fmt::format("persistent call {}: its object is gone", name));
  const TypeInfo* type = call.component.empty() ? Types::Of<GameObject>() : Types::Find(call.component);
  // The component may be of a derived class, yet the method is looked up on the named type, so a
  // method registered only on the derived class isn't found.
  Component* component = call.component.empty() ? nullptr : GetComponent(*object, call.component);
  const MethodInfo* method = type != nullptr ? type->FindMethod(call.method) : nullptr;
  if (type == nullptr || (!call.component.empty() && component == nullptr)) {
    return Console::Warning(fmt::format("persistent call {}: '{}' has no such component", name, object->name()));
  }
  // The call below passes an empty argument list, so a method with parameters would throw there.
  if (method == nullptr || method->IsStatic() || !method->Parameters().empty()) {
    return Console::Warning(fmt::format("persistent call {}: no such method without arguments", name));
  }
  method->Invoke(component != nullptr ? Target(component) : Target(object), {});
}

}  // namespace

void InvokePersistentCalls(const std::vector<PersistentCall>& calls) {
  for (const PersistentCall& call : calls) {
    try {
      InvokeOne(call);
    } catch (...) {
      Console::ReportCurrentException();
    }
  }
}

}  // namespace kova::platform
