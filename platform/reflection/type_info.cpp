/*
 * Answers questions about one registered type by walking its ClassInfo base chain and looking up
 * each class in the registry. WalkChain is the shared path: interface, field and method lookups
 * pass it a visitor that stops at the first hit, while Fields uses one that never stops. Entries
 * hold only what was registered on them, so inherited members are found at lookup time and not
 * copied.
 */
#include "platform/reflection/type_info.h"

#include "platform/reflection/types.h"

namespace kova::platform {
namespace {

// Registered types along the base chain, this one first.
template <class Visit>
const TypeInfo* WalkChain(const TypeInfo& start, Visit visit) {
  // Steps along classes, not entries, so an unregistered class is skipped without ending the walk:
  // with C, unregistered B and A in a chain, visit sees C, then A.
  for (const ClassInfo* c = &start.Class(); c != nullptr; c = c->base) {
    if (const TypeInfo* t = Types::Of(*c); t != nullptr && visit(*t)) return t;
  }
  return nullptr;
}

}  // namespace

const TypeInfo* TypeInfo::BaseType() const {
  for (const ClassInfo* c = cls_->base; c != nullptr; c = c->base) {
    if (const TypeInfo* t = Types::Of(*c)) return t;
  }
  return nullptr;
}

bool TypeInfo::Implements(const ClassInfo& interfaceClass) const {
  return WalkChain(*this, [&](const TypeInfo& t) {
           for (const Interface& i : t.interfaces_) {
             if (i.cls == &interfaceClass) return true;
           }
           return false;
         }) != nullptr;
}

void* TypeInfo::CastToInterface(void* object, const ClassInfo& interfaceClass) const {
  void* result = nullptr;
  WalkChain(*this, [&](const TypeInfo& t) {
    for (const Interface& i : t.interfaces_) {
      if (i.cls == &interfaceClass) {
        // The stored cast expects a pointer of the type that named the interface, which may be a
        // base, so the object is first cast from this class to that one. A null object gives null
        // even when the interface is implemented.
        result = object ? i.cast(cls_->CastTo(object, t.Class())) : nullptr;
        return true;
      }
    }
    return false;
  });
  return result;
}

Value TypeInfo::Create() const { return create_ ? create_() : Value(); }

Component* TypeInfo::NewComponent() const { return newComponent_ ? newComponent_() : nullptr; }

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  const FieldInfo* found = nullptr;
  WalkChain(*this, [&](const TypeInfo& t) {
    for (const FieldInfo& f : t.fields_) {
      // The first match wins, so a derived type's field hides a base field of the same name.
      if (f.Name() == name) {
        found = &f;
        return true;
      }
    }
    return false;
  });
  return found;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
  const MethodInfo* found = nullptr;
  WalkChain(*this, [&](const TypeInfo& t) {
    for (const MethodInfo& m : t.methods_) {
      // Parameters play no part: of two methods registered under one name on the same type, the
      // one added first is found.
      if (m.Name() == name) {
        found = &m;
        return true;
      }
    }
    return false;
  });
  return found;
}

std::vector<const FieldInfo*> TypeInfo::Fields() const {
  std::vector<const TypeInfo*> chain;
  WalkChain(*this, [&](const TypeInfo& t) {
    chain.push_back(&t);
    return false;
  });
  std::vector<const FieldInfo*> fields;
  // The chain was collected from derived to base, so it is read backwards. A hidden base field is
  // still listed, so a name can appear twice.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    for (const FieldInfo& f : (*it)->fields_) fields.push_back(&f);
  }
  return fields;
}

}  // namespace kova::platform
