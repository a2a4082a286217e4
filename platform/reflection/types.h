// The type registry: types by full name (such as "Assets.Script.KovaGame") in module groups.
// Each layer fills it from its RegisterTypes() (no static initialisers, so the linker cannot
// drop a type), one line per type and one per member:
//   Types::Register<Example, Component>("Assets.Script.Example", "Game")
//       .Field("speed", &Example::speed).Attribute("default", 5)
//       .StaticField("count", &Example::count)
//       .Property("size", &Example::size, &Example::SetSize)
//       .Method("Run", &Example::Run);
// Register on the main thread at start-up; lookups are read-only afterwards (any thread).
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/callable.h"
#include "platform/core/class_info.h"
#include "platform/engine/frame_calls.h"
#include "platform/reflection/type_info.h"
#include "platform/reflection/value_conversion.h"

namespace kova::platform {

template <class T>
class TypeBuilder;

class Types {
 public:
  // The group of types registered without one: what a lookup of the plain name searches.
  static constexpr std::string_view kDefaultGroup = "Default";

  // Declares T (with its base class, or void) under `fullName` and (re)builds its entry: a
  // second registration of T rebuilds the entry in place, so RegisterTypes may run twice.
  // Another C++ type already registered under the same name in the same group raises
  // InvalidOperationException; an empty group is kDefaultGroup. The base need not be registered (a class that is only
  // declared, such as Component), but only registered bases lend their fields and methods.
  template <class T, class Base = void>
  static TypeBuilder<T> Register(std::string fullName, std::string group = std::string(kDefaultGroup));

  // The type of that name in one group, or the first hit along `groups` (empty names are
  // passed over): a first-pass group, then kDefaultGroup, then a list of groups.
  static const TypeInfo* Find(std::string_view fullName, std::string_view group);
  static const TypeInfo* Find(std::string_view fullName, std::initializer_list<std::string_view> groups);
  static const TypeInfo* Find(std::string_view fullName, const std::vector<std::string>& groups);
  // The default group first, then every group in the order the groups were first used.
  static const TypeInfo* Find(std::string_view fullName);

  // The entry of a C++ type or class, or null when it was never registered.
  static const TypeInfo* Of(const ClassInfo& cls);
  template <class T>
  static const TypeInfo* Of() {
    return Of(ClassOf<T>());
  }

  // Group names in the order they were first used; the types of a group in registration order.
  static std::vector<std::string> Groups();
  static std::vector<const TypeInfo*> InGroup(std::string_view group);

 private:
  static TypeInfo& Enter(std::type_index type, std::string_view fullName, std::string_view group,
                         const ClassInfo& (*declare)(std::string));
};

// Adds members to the entry that Types::Register made; every call returns the builder.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(&info) {}

  // An instance field of T (or of a base of T); a const member is read-only.
  template <class M, class C>
  TypeBuilder& Field(std::string name, M C::*member);
  // A static field: any variable that lives as long as the program.
  template <class M>
  TypeBuilder& StaticField(std::string name, M* variable);
  // A field read and written through calls, for state that is no plain member: `get` and `set`
  // are member functions of T (or of a base) or callables taking a T&, such as
  // Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot). The declared type is
  // what `get` returns, without const and reference; without `set` the field is read-only.
  template <class G, class S>
  TypeBuilder& Property(std::string name, G get, S set);
  template <class G>
  TypeBuilder& Property(std::string name, G get);
  // A value kept on the field added last (a codec's default, say); read with FieldInfo::Attribute.
  TypeBuilder& Attribute(std::string key, Value value);

  template <class R, class C, class... A>
  TypeBuilder& Method(std::string name, R (C::*method)(A...));
  template <class R, class C, class... A>
  TypeBuilder& Method(std::string name, R (C::*method)(A...) const);
  template <class R, class... A>
  TypeBuilder& StaticMethod(std::string name, R (*function)(A...));

  // An interface of T, apart from the base chain; I is a declared class that T derives from.
  template <class I>
  TypeBuilder& Interface();

 private:
  template <class R, class Self, class M, class... A>
  TypeBuilder& AddMethod(std::string name, M method, const ClassInfo* memberClass, bool isStatic);

  TypeInfo* info_;
};

// ---- implementation of the templates ----

namespace detail {
template <class... A, std::size_t... I>
std::tuple<std::remove_cvref_t<A>...> ConvertArgsStrictly([[maybe_unused]] std::span<const Value> args,
                                                          std::index_sequence<I...>) {
  return std::tuple<std::remove_cvref_t<A>...>(ConvertValue<std::remove_cvref_t<A>>(args[I])...);
}
}  // namespace detail

template <class T, class Base>
TypeBuilder<T> Types::Register(std::string fullName, std::string group) {
  TypeInfo& info = Enter(typeid(T), fullName, group, [](std::string name) -> const ClassInfo& {
    return DeclareClass<T, Base>(std::move(name));
  });
  info.isComponent_ = std::is_base_of_v<Component, T>;
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    if constexpr (std::is_base_of_v<Component, T>) {
      info.newComponent_ = []() -> Component* { return detail::FrameCallsOf::Mark(new T()); };
    } else if constexpr (!std::is_base_of_v<Object, T>) {
      info.create_ = [] { return Value(BoxShared(std::make_shared<T>())); };
    }
  }
  return TypeBuilder<T>(info);
}

template <class T>
template <class M, class C>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, M C::*member) {
  static_assert(std::is_base_of_v<C, T>, "the field must belong to T or one of its bases");
  using Stored = std::remove_cv_t<M>;
  FieldInfo::Getter get = [member](void* self) { return ToValue(static_cast<T*>(self)->*member); };
  FieldInfo::Setter set;
  if constexpr (!std::is_const_v<M>) {
    set = [member](void* self, const Value& value) { static_cast<T*>(self)->*member = ConvertValue<Stored>(value); };
  }
  info_->fields_.emplace_back(std::move(name), TypeDesc::Of<Stored>(), false, info_->Class(), std::move(get),
                              std::move(set));
  info_->fields_.back().storageType_ = typeid(Stored);
  info_->fields_.back().storage_ = [member](void* self) -> void* {
    return const_cast<Stored*>(&(static_cast<T*>(self)->*member));
  };
  return *this;
}

template <class T>
template <class M>
TypeBuilder<T>& TypeBuilder<T>::StaticField(std::string name, M* variable) {
  using Stored = std::remove_cv_t<M>;
  FieldInfo::Getter get = [variable](void*) { return ToValue(*variable); };
  FieldInfo::Setter set;
  if constexpr (!std::is_const_v<M>) {
    set = [variable](void*, const Value& value) { *variable = ConvertValue<Stored>(value); };
  }
  info_->fields_.emplace_back(std::move(name), TypeDesc::Of<Stored>(), true, info_->Class(), std::move(get),
                              std::move(set));
  return *this;
}

template <class T>
template <class G, class S>
TypeBuilder<T>& TypeBuilder<T>::Property(std::string name, G get, S set) {
  using Stored = std::remove_cvref_t<std::invoke_result_t<G, T&>>;
  Property(std::move(name), get);
  info_->fields_.back().set_ = [set](void* self, const Value& value) {
    std::invoke(set, *static_cast<T*>(self), ConvertValue<Stored>(value));
  };
  return *this;
}

template <class T>
template <class G>
TypeBuilder<T>& TypeBuilder<T>::Property(std::string name, G get) {
  using Stored = std::remove_cvref_t<std::invoke_result_t<G, T&>>;
  FieldInfo::Getter getter = [get](void* self) { return ToValue(std::invoke(get, *static_cast<T*>(self))); };
  info_->fields_.emplace_back(std::move(name), TypeDesc::Of<Stored>(), false, info_->Class(), std::move(getter),
                              FieldInfo::Setter());
  return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::Attribute(std::string key, Value value) {
  if (info_->fields_.empty()) throw InvalidOperationException("Attribute needs a field added before it");
  info_->fields_.back().attributes_.emplace_back(std::move(key), std::move(value));
  return *this;
}

template <class T>
template <class R, class C, class... A>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string name, R (C::*method)(A...)) {
  static_assert(std::is_base_of_v<C, T>, "the method must belong to T or one of its bases");
  return AddMethod<R, T, decltype(method), A...>(std::move(name), method, &ClassOf<C>(), false);
}

template <class T>
template <class R, class C, class... A>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string name, R (C::*method)(A...) const) {
  static_assert(std::is_base_of_v<C, T>, "the method must belong to T or one of its bases");
  return AddMethod<R, T, decltype(method), A...>(std::move(name), method, &ClassOf<C>(), false);
}

template <class T>
template <class R, class... A>
TypeBuilder<T>& TypeBuilder<T>::StaticMethod(std::string name, R (*function)(A...)) {
  return AddMethod<R, void, decltype(function), A...>(std::move(name), function, nullptr, true);
}

template <class T>
template <class R, class Self, class M, class... A>
TypeBuilder<T>& TypeBuilder<T>::AddMethod(std::string name, M method, const ClassInfo* memberClass, bool isStatic) {
  std::vector<ParamInfo> params{ParamInfo{TypeDesc::Of<A>(), {}, std::nullopt}...};
  MethodInfo::Invoker invoke = [method]([[maybe_unused]] void* self, std::span<const Value> args) -> Value {
    auto converted = detail::ConvertArgsStrictly<A...>(args, std::index_sequence_for<A...>{});
    if constexpr (std::is_void_v<Self>) {
      return detail::ApplyToValue<R>([method](auto&... a) -> R { return method(a...); }, converted);
    } else {
      Self* object = static_cast<Self*>(self);
      return detail::ApplyToValue<R>([object, method](auto&... a) -> R { return (object->*method)(a...); }, converted);
    }
  };
  info_->methods_.emplace_back(std::move(name), std::move(params), TypeDesc::Of<R>(), isStatic, info_->Class(),
                               memberClass, detail::MemberPointerKey(&method, sizeof(method)), std::move(invoke));
  return *this;
}

template <class T>
template <class I>
TypeBuilder<T>& TypeBuilder<T>::Interface() {
  static_assert(std::is_base_of_v<I, T>, "T must derive from the interface");
  info_->interfaces_.push_back(
      TypeInfo::Interface{&ClassOf<I>(), [](void* p) -> void* { return static_cast<I*>(static_cast<T*>(p)); }});
  return *this;
}

}  // namespace kova::platform
