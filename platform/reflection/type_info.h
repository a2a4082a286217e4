// One entry of the type registry: a registered type's class, module group, factory,
// interfaces (kept apart from the base chain) and its fields and methods by name. Lookups
// that miss answer null, never throw. Entries are filled at registration (main thread, at
// start-up) and read-only afterwards, so any thread may read them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/value.h"
#include "platform/reflection/members.h"

namespace kova::platform {

class Object;     // platform/engine.h: what the engine owns
class Component;  // platform/engine.h

class TypeInfo {
 public:
  struct Interface {
    const ClassInfo* cls;
    void* (*cast)(void*);  // a pointer of the declaring type to one of the interface
  };

  const std::string& FullName() const { return cls_->name; }
  const std::string& Group() const { return group_; }
  const ClassInfo& Class() const { return *cls_; }
  // The nearest registered class on the base chain, or null.
  const TypeInfo* BaseType() const;
  // This type or one of its bases is `other`; interfaces do not count.
  bool IsA(const TypeInfo& other) const { return cls_->IsA(other.Class()); }

  // Interfaces named on this type itself, in registration order.
  const std::vector<Interface>& Interfaces() const { return interfaces_; }
  // Named on this type or on a registered base.
  bool Implements(const ClassInfo& interfaceClass) const;
  // `object` (a pointer of Class()) as a pointer of the interface, or null when not implemented.
  void* CastToInterface(void* object, const ClassInfo& interfaceClass) const;

  bool IsComponent() const { return isComponent_; }
  // A plain type with a default constructor, not abstract. Engine objects (Object and its
  // subclasses) are made by the engine only, so they have no plain factory.
  bool CanCreate() const { return static_cast<bool>(create_); }
  // A new instance shared by the returned Value; nil when the type cannot be created.
  Value Create() const;
  // A new component for GameObject::AddComponent; the caller owns it. Null unless the type
  // is a component type with a default constructor.
  Component* NewComponent() const;

  // Fields and methods by exact, case-sensitive name: this type first, then its bases.
  const FieldInfo* FindField(std::string_view name) const;
  const MethodInfo* FindMethod(std::string_view name) const;
  // Every field, the root base's first, each type's in registration order.
  std::vector<const FieldInfo*> Fields() const;

 private:
  template <class T>
  friend class TypeBuilder;
  friend class Types;

  const ClassInfo* cls_ = nullptr;
  std::string group_;
  bool isComponent_ = false;
  std::function<Value()> create_;
  std::function<Component*()> newComponent_;
  std::vector<Interface> interfaces_;
  std::vector<FieldInfo> fields_;
  std::vector<MethodInfo> methods_;
};

}  // namespace kova::platform
