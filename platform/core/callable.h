// Callable: a callback the client keeps and calls with an argument array of Values, with
// the facts the dispatcher's fit rule and the error lines need: its parameters (types and
// defaults), its owner object, the owner's type name and the method name. Two Callables
// made from the same method (or the same identity key) on the same owner compare equal,
// so a second registration of one listener can be recognised.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/value.h"

namespace kova::platform {

// The declared type of a parameter or field. Lists and maps carry their element, key and
// value types in `args` (Value::List and Value::Map take Any); kind Nil without `any` is void.
struct TypeDesc {
  ValueKind kind = ValueKind::Nil;
  bool any = false;                  // takes any Value
  const ClassInfo* cls = nullptr;    // kind Object: the class it takes (itself or derived)
  std::vector<TypeDesc> args;        // List: {element}; Map: {key, value}

  // "Int32", "String", "Any", the class name, "List<Int32>", "Map<String, Any>".
  std::string Name() const;
  // The element type of a List, the key and value types of a Map (Any for other kinds).
  const TypeDesc& Element() const;
  const TypeDesc& Key() const;
  const TypeDesc& MapValue() const;
  friend bool operator==(const TypeDesc&, const TypeDesc&) = default;

  static TypeDesc Any();
  static TypeDesc ListOf(TypeDesc element);
  static TypeDesc MapOf(TypeDesc key, TypeDesc value);
  // Vectors and pairs are lists, an optional is its value's type; std::map, std::unordered_map and Value::Map are maps; an enumeration
  // is its underlying integer; pointers, shared pointers and engine Refs are objects of their class.
  template <class T>
  static TypeDesc Of();
};

struct ParamInfo {
  TypeDesc type;
  std::string name;
  std::optional<Value> defaultValue;  // set: the argument may be left out
};

class Callable {
 public:
  using Invoker = std::function<Value(std::span<const Value>)>;

  Callable() = default;
  // `identityKey` names what is called; empty means every Callable made is its own identity.
  Callable(Invoker invoke, std::vector<ParamInfo> params, std::string methodName, Value::ObjectPtr owner = nullptr,
           std::string ownerTypeName = {}, std::string identityKey = {});

  // A member function called on `owner` (checked on each call: a gone owner raises
  // MissingReferenceException).
  template <class T, class R, class... A>
  static Callable Method(Value::ObjectPtr owner, R (T::*method)(A...), std::string methodName);
  template <class T, class R, class... A>
  static Callable Method(T* owner, R (T::*method)(A...), std::string methodName) {
    return Method(BoxUnowned(owner), method, std::move(methodName));
  }
  // A free function or lambda; callables with the same non-empty key compare equal.
  template <class R, class... A>
  static Callable Function(std::function<R(A...)> fn, std::string methodName, std::string identityKey = {});

  // Names and trailing defaults, as the declaring code states them.
  Callable& WithNames(std::vector<std::string> names);
  Callable& WithDefaults(std::vector<Value> trailingDefaults);
  // Takes arguments beyond its parameters too, passing them on (a script function's `...`).
  Callable& WithVarArgs();
  bool HasVarArgs() const { return varArgs_; }

  explicit operator bool() const { return static_cast<bool>(invoke_); }
  // Missing trailing arguments take their defaults; too many (without var-args) or a missing
  // one without a default raise ArgumentException; a value of the wrong kind raises InvalidCastException.
  Value Invoke(std::span<const Value> args) const {
    if (invoke_ && args.size() == params_.size()) return invoke_(args);
    return InvokeFitting(args);
  }
  Value Invoke(std::initializer_list<Value> args) const { return Invoke(std::span<const Value>(args.begin(), args.size())); }

  // The call without the argument fit, for a caller that checked once that its arguments fit
  // the parameters and calls often (the frame loop keeps copies in a dense array). Use a copy
  // only while this Callable lives: it may refer to the owner this Callable keeps alive.
  const Invoker& Target() const { return invoke_; }

  const std::vector<ParamInfo>& Parameters() const { return params_; }
  const std::string& MethodName() const { return methodName_; }
  const std::string& OwnerTypeName() const { return ownerTypeName_; }
  const ObjectBox* Owner() const { return owner_.get(); }
  // The owner's text form ("" without an owner) and "Owner.Method" for error lines.
  std::string OwnerText() const;
  std::string Describe() const;

  friend bool operator==(const Callable& a, const Callable& b);

 private:
  Value InvokeFitting(std::span<const Value> args) const;

  Invoker invoke_;
  std::vector<ParamInfo> params_;
  std::string methodName_;
  Value::ObjectPtr owner_;
  std::string ownerTypeName_;
  std::string identityKey_;
  std::shared_ptr<const char> uniqueTag_;  // identity when no key was given, shared by copies
  bool varArgs_ = false;
};

// ---- implementation of the templates ----

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {};
template <class T>
struct IsPair : std::false_type {};
template <class K, class E>
struct IsPair<std::pair<K, E>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};
// The class of object a handle type holds (void for anything else): shared pointers here,
// engine Refs in platform/engine/object.h.
template <class T>
struct HeldElement {
  using type = void;
};
template <class T>
struct HeldElement<std::shared_ptr<T>> {
  using type = T;
};

template <class T>
constexpr ValueKind KindOf() {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_void_v<U>) return ValueKind::Nil;
  else if constexpr (std::is_enum_v<U>) return KindOf<std::underlying_type_t<U>>();
  else if constexpr (std::is_same_v<U, bool>) return ValueKind::Bool;
  else if constexpr (std::is_same_v<U, char16_t>) return ValueKind::Char;
  else if constexpr (std::is_same_v<U, std::int8_t>) return ValueKind::Int8;
  else if constexpr (std::is_same_v<U, std::uint8_t>) return ValueKind::UInt8;
  else if constexpr (std::is_same_v<U, std::int16_t>) return ValueKind::Int16;
  else if constexpr (std::is_same_v<U, std::uint16_t>) return ValueKind::UInt16;
  else if constexpr (std::is_same_v<U, std::int32_t>) return ValueKind::Int32;
  else if constexpr (std::is_same_v<U, std::uint32_t>) return ValueKind::UInt32;
  else if constexpr (std::is_same_v<U, std::int64_t> || std::is_same_v<U, long long>) return ValueKind::Int64;
  else if constexpr (std::is_same_v<U, std::uint64_t> || std::is_same_v<U, unsigned long long>) return ValueKind::UInt64;
  else if constexpr (std::is_same_v<U, float>) return ValueKind::Float;
  else if constexpr (std::is_same_v<U, double>) return ValueKind::Double;
  else if constexpr (std::is_same_v<U, std::string>) return ValueKind::String;
  else if constexpr (std::is_same_v<U, Vector2>) return ValueKind::Vector2;
  else if constexpr (std::is_same_v<U, Vector3>) return ValueKind::Vector3;
  else if constexpr (std::is_same_v<U, Vector4>) return ValueKind::Vector4;
  else if constexpr (std::is_same_v<U, Quaternion>) return ValueKind::Quaternion;
  else if constexpr (std::is_same_v<U, Color>) return ValueKind::Color;
  else if constexpr (std::is_same_v<U, Rect>) return ValueKind::Rect;
  else if constexpr (std::is_same_v<U, Value::Map> || IsMap<U>::value) return ValueKind::Map;
  else if constexpr (IsVector<U>::value) return ValueKind::List;
  else return ValueKind::Object;
}

template <class... A, std::size_t... I>
std::tuple<std::remove_cvref_t<A>...> ConvertArgs([[maybe_unused]] std::span<const Value> args, std::index_sequence<I...>) {
  return std::tuple<std::remove_cvref_t<A>...>(FromValue<std::remove_cvref_t<A>>(args[I])...);
}

template <class R, class F, class Tuple>
Value ApplyToValue(F&& f, Tuple&& args) {
  if constexpr (std::is_void_v<R>) {
    std::apply(std::forward<F>(f), std::forward<Tuple>(args));
    return Value();
  } else {
    return ToValue(std::apply(std::forward<F>(f), std::forward<Tuple>(args)));
  }
}

std::string MemberPointerKey(const void* bytes, std::size_t size);
}  // namespace detail

template <class T>
TypeDesc TypeDesc::Of() {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, Value>) {
    return Any();
  } else if constexpr (std::is_same_v<U, Value::Map>) {
    return MapOf(Any(), Any());
  } else if constexpr (detail::IsMap<U>::value) {
    return MapOf(Of<typename U::key_type>(), Of<typename U::mapped_type>());
  } else if constexpr (detail::IsVector<U>::value) {
    return ListOf(Of<typename U::value_type>());
  } else if constexpr (detail::IsOptional<U>::value) {
    return Of<typename U::value_type>();  // none is nil, which every kind takes
  } else if constexpr (detail::IsPair<U>::value) {
    return ListOf(Any());  // a list of its two values
  } else {
    TypeDesc d;
    d.kind = detail::KindOf<U>();
    if constexpr (std::is_pointer_v<U>) {
      d.cls = &ClassOf<std::remove_cv_t<std::remove_pointer_t<U>>>();
    } else if constexpr (!std::is_void_v<typename detail::HeldElement<U>::type>) {
      d.cls = &ClassOf<std::remove_cv_t<typename detail::HeldElement<U>::type>>();
    }
    return d;
  }
}

template <class T, class R, class... A>
Callable Callable::Method(Value::ObjectPtr owner, R (T::*method)(A...), std::string methodName) {
  std::vector<ParamInfo> params{ParamInfo{TypeDesc::Of<A>(), {}, std::nullopt}...};
  std::string key = ClassOf<T>().name + "::" + methodName + "#" + detail::MemberPointerKey(&method, sizeof(method));
  std::string typeName = owner ? owner->Class().name : ClassOf<T>().name;
  ObjectBox* box = owner.get();
  Invoker invoke = [box, method](std::span<const Value> args) -> Value {
    T* self = box ? box->As<T>() : nullptr;
    if (self == nullptr) throw MissingReferenceException("The owner of this callback no longer exists");
    auto converted = detail::ConvertArgs<A...>(args, std::index_sequence_for<A...>{});
    return detail::ApplyToValue<R>([self, method](auto&&... a) -> R { return (self->*method)(a...); }, converted);
  };
  return Callable(std::move(invoke), std::move(params), std::move(methodName), std::move(owner), std::move(typeName),
                  std::move(key));
}

template <class R, class... A>
Callable Callable::Function(std::function<R(A...)> fn, std::string methodName, std::string identityKey) {
  std::vector<ParamInfo> params{ParamInfo{TypeDesc::Of<A>(), {}, std::nullopt}...};
  Invoker invoke = [fn = std::move(fn)](std::span<const Value> args) -> Value {
    auto converted = detail::ConvertArgs<A...>(args, std::index_sequence_for<A...>{});
    return detail::ApplyToValue<R>([&fn](auto&&... a) -> R { return fn(a...); }, converted);
  };
  return Callable(std::move(invoke), std::move(params), std::move(methodName), nullptr, {}, std::move(identityKey));
}

}  // namespace kova::platform
