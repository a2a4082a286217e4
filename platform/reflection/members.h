// Fields and methods of a registered type, reached by name. A member works on a Target: a
// pointer of any declared class or an object Value; static members need none. Gets return a
// Value; sets and calls convert with ConvertValue (numbers between kinds when exact, else
// InvalidCastException). Entries are built at registration and read-only afterwards.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/callable.h"
#include "platform/core/class_info.h"
#include "platform/core/value.h"

namespace kova::platform {

// The object a member works on, under its run-time class.
class Target {
 public:
  Target() = default;  // none: for static members
  template <class T>
    requires(!std::is_const_v<T>)
  Target(T* object) : classed_(Classify(object)) {}
  // Nil gives none; an object Value gives its object (null once gone); other kinds raise
  // InvalidCastException.
  Target(const Value& object);
  explicit Target(const ObjectBox& object);

  // The object as a pointer of `cls`: MissingReferenceException when it is gone,
  // ArgumentException when it is not a `cls`.
  void* As(const ClassInfo& cls, std::string_view member) const;

 private:
  ClassedPointer classed_;
};

class FieldInfo {
 public:
  using Getter = std::function<Value(void* self)>;                // self: of the declaring class, null when static
  using Setter = std::function<void(void* self, const Value& value)>;

  FieldInfo(std::string name, TypeDesc type, bool isStatic, const ClassInfo& declaringClass, Getter get, Setter set);

  const std::string& Name() const { return name_; }
  const TypeDesc& Type() const { return type_; }
  bool IsStatic() const { return isStatic_; }
  bool IsReadOnly() const { return !set_; }
  // A value attached at registration (Attribute(key, value) of the builder), or null.
  const Value* Attribute(std::string_view key) const;
  // The C++ type the field is stored as, and where it lives in `self` (an instance field added
  // by Field; null for properties and static fields): for codecs that read and write members
  // in place, such as the term codec. The caller must use the storage as that type.
  std::type_index StorageType() const { return storageType_; }
  void* Storage(void* self) const { return storage_ ? storage_(self) : nullptr; }
  bool HasStorage() const { return static_cast<bool>(storage_); }

  // Static fields ignore the target; instance fields raise ArgumentNullException without one.
  Value Get(const Target& target = {}) const;
  // Converts `value` to the declared type; InvalidCastException names the field. A read-only
  // field raises InvalidOperationException.
  void Set(const Target& target, const Value& value) const;

 private:
  template <class T>
  friend class TypeBuilder;
  void* Self(const Target& target) const;

  std::string name_;
  TypeDesc type_;
  bool isStatic_;
  const ClassInfo* declaringClass_;
  std::string where_;  // "Class.field", for messages
  Getter get_;
  Setter set_;
  std::vector<std::pair<std::string, Value>> attributes_;
  std::type_index storageType_ = typeid(void);
  std::function<void*(void* self)> storage_;
};

class MethodInfo {
 public:
  using Invoker = std::function<Value(void* self, std::span<const Value> args)>;  // args converted inside

  // `memberClass` (the class named in the member pointer) and `pointerKey` (the pointer's
  // bytes) give the identity a Callable of this method carries.
  MethodInfo(std::string name, std::vector<ParamInfo> params, TypeDesc returnType, bool isStatic,
             const ClassInfo& declaringClass, const ClassInfo* memberClass, std::string pointerKey, Invoker invoke);

  const std::string& Name() const { return name_; }
  const std::vector<ParamInfo>& Parameters() const { return params_; }
  const TypeDesc& ReturnType() const { return returnType_; }  // kind Nil for void
  bool IsStatic() const { return isStatic_; }

  // Exactly one argument per parameter (ArgumentException otherwise), converted by ConvertValue.
  Value Invoke(const Target& target, std::span<const Value> args) const;
  Value Invoke(const Target& target, std::initializer_list<Value> args) const {
    return Invoke(target, std::span<const Value>(args.begin(), args.size()));
  }
  // A Callable over this method on `owner` (none for a static method). It compares equal to
  // Callable::Method of the same member function on the same owner; parameters have no
  // defaults until the caller adds them with WithDefaults.
  Callable Bind(Value::ObjectPtr owner = nullptr) const;

 private:
  std::string name_;
  std::vector<ParamInfo> params_;
  TypeDesc returnType_;
  bool isStatic_;
  const ClassInfo* declaringClass_;
  const ClassInfo* memberClass_;  // null for static methods
  std::string pointerKey_;
  Invoker invoke_;
};

}  // namespace kova::platform
