/*
 * Carries reads, writes and calls by name from a Target to the type-erased functions stored at
 * registration. FieldInfo and MethodInfo first ask the Target for a pointer of their declaring
 * class, since those functions cast a bare void* back to that class; static members pass null
 * instead. Value conversion happens inside the stored functions, after the target has been
 * checked. Bind packs the same path into a Callable that can outlive the MethodInfo.
 */
#include "platform/reflection/members.h"

#include <fmt/format.h>

#include "platform/reflection/value_conversion.h"

namespace kova::platform {

namespace detail {
void ThrowConversion(const Value& v, std::string_view target) {
  throw InvalidCastException(fmt::format("Cannot convert {} {} to {}", KindName(v.Kind()), v.ToText(), target));
}
}  // namespace detail

Target::Target(const ObjectBox& object) : classed_{object.Get(), &object.Class()} {}

Target::Target(const Value& object) {
  // Nil leaves classed_ without a class, while an object that has gone keeps its class and has a
  // null pointer. As() relies on that difference to choose between its first two exceptions.
  if (!object.IsNil()) *this = Target(*object.AsObjectBox());
}

void* Target::As(const ClassInfo& cls, std::string_view member) const {
  if (classed_.cls == nullptr) throw ArgumentNullException(fmt::format("{} needs an object", member), "target");
  if (classed_.pointer == nullptr) {
    throw MissingReferenceException(fmt::format("The object of {} no longer exists", member));
  }
  // The pointer may belong to a derived class, so it must go through CastTo: a base subobject can
  // lie at another address than the whole object.
  void* self = classed_.cls->CastTo(classed_.pointer, cls);
  if (self == nullptr) {
    throw ArgumentException(fmt::format("{} is not a member of {}", member, classed_.cls->name), "target");
  }
  return self;
}

FieldInfo::FieldInfo(std::string name, TypeDesc type, bool isStatic, const ClassInfo& declaringClass, Getter get,
                     Setter set)
    : name_(std::move(name)),
      type_(std::move(type)),
      isStatic_(isStatic),
      declaringClass_(&declaringClass),
      where_(declaringClass.name + "." + name_),
      get_(std::move(get)),
      set_(std::move(set)) {}

const Value* FieldInfo::Attribute(std::string_view key) const {
  for (const auto& [k, v] : attributes_) {
    if (k == key) return &v;
  }
  return nullptr;
}

void* FieldInfo::Self(const Target& target) const {
  return isStatic_ ? nullptr : target.As(*declaringClass_, where_);
}

Value FieldInfo::Get(const Target& target) const { return get_(Self(target)); }

void FieldInfo::Set(const Target& target, const Value& value) const {
  const std::string& where = where_;
  // Checked before the target, so a read-only field raises this even when no object was given.
  if (!set_) throw InvalidOperationException(fmt::format("Field {} is read-only", where));
  void* self = Self(target);
  try {
    set_(self, value);
  } catch (const InvalidCastException& e) {
    // Rethrown to add the field's name and declared type, which the conversion doesn't know; the
    // original exception is kept as the cause.
    throw InvalidCastException(fmt::format("Field {} of type {}: {}", where, type_.Name(), e.Message()),
                               std::current_exception());
  }
}

MethodInfo::MethodInfo(std::string name, std::vector<ParamInfo> params, TypeDesc returnType, bool isStatic,
                       const ClassInfo& declaringClass, const ClassInfo* memberClass, std::string pointerKey,
                       Invoker invoke)
    : name_(std::move(name)),
      params_(std::move(params)),
      returnType_(std::move(returnType)),
      isStatic_(isStatic),
      declaringClass_(&declaringClass),
      memberClass_(memberClass),
      pointerKey_(std::move(pointerKey)),
      invoke_(std::move(invoke)) {}

Value MethodInfo::Invoke(const Target& target, std::span<const Value> args) const {
  const std::string where = declaringClass_->name + "." + name_;
  // This must come before the call: the stored invoker reads args[0] up to the last parameter by
  // index without looking at the size.
  if (args.size() != params_.size()) {
    throw ArgumentException(fmt::format("{} takes {} arguments, {} given", where, params_.size(), args.size()));
  }
  return invoke_(isStatic_ ? nullptr : target.As(*declaringClass_, where), args);
}

Callable MethodInfo::Bind(Value::ObjectPtr owner) const {
  if (isStatic_) {
    // Copied to a local so that the lambda holds its own invoker and no pointer to this
    // MethodInfo.
    Invoker invoke = invoke_;
    return Callable([invoke](std::span<const Value> args) { return invoke(nullptr, args); }, params_, name_, nullptr,
                    declaringClass_->name, declaringClass_->name + "::" + name_ + "#" + pointerKey_);
  }
  if (!owner) throw ArgumentNullException(fmt::format("{}.{} needs an owner", declaringClass_->name, name_), "owner");
  // Read before owner is moved into the Callable below.
  std::string typeName = owner->Class().name;
  // The Callable keeps the owner alive; the box pointer stays valid as long as it does.
  Callable::Invoker invoke = [invoke = invoke_, box = owner.get(), cls = declaringClass_,
                              name = name_](std::span<const Value> args) {
    // The Target is built anew on each call, so an object that goes away after Bind raises
    // MissingReferenceException when called instead of being used through an old pointer.
    return invoke(Target(*box).As(*cls, cls->name + "." + name), args);
  };
  // The identity names the class in the member pointer, not the registered one: Run taken from a
  // base B but registered on T gives a key starting "B::Run#".
  return Callable(std::move(invoke), params_, name_, std::move(owner), std::move(typeName),
                  memberClass_->name + "::" + name_ + "#" + pointerKey_);
}

}  // namespace kova::platform
