// The dynamic Value: what crosses reflection, the dispatcher, templates and the script edge.
// A Value keeps its exact kind (Int16 stays Int16) so fit rules can widen by kind. Lists and
// maps are shared on copy, like the scripts' tables; objects are references to client objects
// that carry their run-time class. Equality: numbers by value across kinds, texts by content,
// lists and maps by content, objects by identity.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/exception.h"
#include "platform/math.h"

namespace kova::platform {

enum class ValueKind : std::uint8_t {
  Nil, Bool, Char, Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64, UInt64, Float, Double,
  String, Vector2, Vector3, Vector4, Quaternion, Color, Rect, List, Map, Object,
};

const char* KindName(ValueKind kind);

// A reference to a client object. Engine objects answer null from Get() once destroyed;
// Identity() stays what it was, so a destroyed object still compares equal to itself.
class ObjectBox {
 public:
  virtual ~ObjectBox() = default;
  virtual void* Get() const noexcept = 0;  // pointer of Class(), null once gone
  virtual const ClassInfo& Class() const noexcept = 0;
  virtual const void* Identity() const noexcept = 0;
  // Text form of the object: "Name (Class)" for engine objects, the class name otherwise.
  virtual std::string ToString() const { return Class().name; }
  // The owning share of a box made by BoxShared (pointing at Get()); null for other boxes.
  virtual std::shared_ptr<void> Share() const noexcept { return nullptr; }

  // The object as a T, or null when it is gone or not a T.
  template <class T>
  T* As() const {
    void* p = Get();
    if (p == nullptr) return nullptr;
    return static_cast<T*>(Class().CastTo(p, ClassOf<T>()));
  }
};

// A box over a plain C++ object shared with its owner.
template <class T>
std::shared_ptr<ObjectBox> BoxShared(std::shared_ptr<T> object) {
  class Box final : public ObjectBox {
   public:
    explicit Box(std::shared_ptr<T> o) : object_(std::move(o)), classed_(Classify(object_.get())) {}
    void* Get() const noexcept override { return classed_.pointer; }
    const ClassInfo& Class() const noexcept override { return *classed_.cls; }
    const void* Identity() const noexcept override { return classed_.pointer; }
    std::shared_ptr<void> Share() const noexcept override { return std::shared_ptr<void>(object_, classed_.pointer); }

   private:
    std::shared_ptr<T> object_;
    ClassedPointer classed_;
  };
  return std::make_shared<Box>(std::move(object));
}

// A box over an object whose lifetime someone else guarantees for as long as the box is used.
template <class T>
std::shared_ptr<ObjectBox> BoxUnowned(T* object) {
  class Box final : public ObjectBox {
   public:
    explicit Box(T* o) : classed_(Classify(o)) {}
    void* Get() const noexcept override { return classed_.pointer; }
    const ClassInfo& Class() const noexcept override { return *classed_.cls; }
    const void* Identity() const noexcept override { return classed_.pointer; }

   private:
    ClassedPointer classed_;
  };
  return std::make_shared<Box>(object);
}

class Value {
 public:
  using List = std::vector<Value>;
  using Map = std::vector<std::pair<Value, Value>>;  // in insertion order
  using ObjectPtr = std::shared_ptr<ObjectBox>;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool v) : data_(v) {}
  Value(char16_t v) : data_(v) {}
  Value(std::int8_t v) : data_(v) {}
  Value(std::uint8_t v) : data_(v) {}
  Value(std::int16_t v) : data_(v) {}
  Value(std::uint16_t v) : data_(v) {}
  Value(std::int32_t v) : data_(v) {}
  Value(std::uint32_t v) : data_(v) {}
  Value(long v) : data_(static_cast<std::int64_t>(v)) {}
  Value(long long v) : data_(static_cast<std::int64_t>(v)) {}
  Value(unsigned long v) : data_(static_cast<std::uint64_t>(v)) {}
  Value(unsigned long long v) : data_(static_cast<std::uint64_t>(v)) {}
  Value(float v) : data_(v) {}
  Value(double v) : data_(v) {}
  Value(const char* v) : data_(std::string(v)) {}
  Value(std::string v) : data_(std::move(v)) {}
  Value(std::string_view v) : data_(std::string(v)) {}
  Value(Vector2 v) : data_(v) {}
  Value(Vector3 v) : data_(v) {}
  Value(Vector4 v) : data_(v) {}
  Value(Quaternion v) : data_(v) {}
  Value(Color v) : data_(v) {}
  Value(Rect v) : data_(v) {}
  Value(List v) : data_(std::make_shared<List>(std::move(v))) {}
  Value(Map v) : data_(std::make_shared<Map>(std::move(v))) {}
  Value(ObjectPtr v) {
    if (v) data_ = std::move(v);
  }

  ValueKind Kind() const { return static_cast<ValueKind>(data_.index()); }
  bool IsNil() const { return Kind() == ValueKind::Nil; }
  bool IsNumber() const;   // any integer or floating kind (not Char)
  bool IsInteger() const;  // any integer kind (not Char)

  // The stored alternative; InvalidCastException when the kind differs.
  template <class T>
  const T& Get() const {
    if (const T* p = std::get_if<T>(&data_)) return *p;
    throw InvalidCastException(std::string("Value of kind ") + KindName(Kind()) + " is not the requested kind");
  }
  template <class T>
  bool Is() const {
    return std::holds_alternative<T>(data_);
  }

  // Numeric reads of any number kind (and Char); InvalidCastException otherwise.
  double ToDouble() const;
  std::int64_t ToInt64() const;
  bool AsBool() const { return Get<bool>(); }
  const std::string& AsString() const { return Get<std::string>(); }
  List& AsList() const { return *Get<std::shared_ptr<List>>(); }
  Map& AsMap() const { return *Get<std::shared_ptr<Map>>(); }
  const ObjectPtr& AsObjectBox() const { return Get<ObjectPtr>(); }
  // The object as a T, or null (not an object, gone, or not a T).
  template <class T>
  T* AsObject() const {
    const ObjectPtr* box = std::get_if<ObjectPtr>(&data_);
    return box ? (*box)->template As<T>() : nullptr;
  }

  // The text form the Parts use: nil "", booleans "True"/"False", numbers in decimal
  // (floats in their shortest round-trip form), texts as themselves, objects by ToString().
  std::string ToText() const;

  friend bool operator==(const Value& a, const Value& b);

 private:
  std::variant<std::monostate, bool, char16_t, std::int8_t, std::uint8_t, std::int16_t, std::uint16_t, std::int32_t,
               std::uint32_t, std::int64_t, std::uint64_t, float, double, std::string, Vector2, Vector3, Vector4,
               Quaternion, Color, Rect, std::shared_ptr<List>, std::shared_ptr<Map>, ObjectPtr>
      data_;
};

// ---- Conversions between C++ types and Value, used by Callable and the type registry. ----

template <class T>
struct ValueTraits;  // specialised below; a missing specialisation is a compile error

template <class T>
  requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t>)
struct ValueTraits<T> {
  static Value To(T v) { return Value(v); }
  static T From(const Value& v) {
    if constexpr (std::is_floating_point_v<T>) {
      return static_cast<T>(v.ToDouble());
    } else {
      return static_cast<T>(v.ToInt64());
    }
  }
};
template <>
struct ValueTraits<bool> {
  static Value To(bool v) { return Value(v); }
  static bool From(const Value& v) { return v.IsNil() ? false : v.AsBool(); }
};
template <>
struct ValueTraits<char16_t> {
  static Value To(char16_t v) { return Value(v); }
  static char16_t From(const Value& v) { return static_cast<char16_t>(v.ToInt64()); }
};
template <>
struct ValueTraits<std::string> {
  static Value To(std::string v) { return Value(std::move(v)); }
  static std::string From(const Value& v) { return v.IsNil() ? std::string() : v.AsString(); }
};
template <>
struct ValueTraits<Value> {
  static Value To(Value v) { return v; }
  static Value From(const Value& v) { return v; }
};
template <class M>
  requires(std::is_same_v<M, Vector2> || std::is_same_v<M, Vector3> || std::is_same_v<M, Vector4> ||
           std::is_same_v<M, Quaternion> || std::is_same_v<M, Color> || std::is_same_v<M, Rect>)
struct ValueTraits<M> {
  static Value To(M v) { return Value(v); }
  static M From(const Value& v) { return v.IsNil() ? M{} : v.Get<M>(); }
};
template <class T>
struct ValueTraits<T*> {
  static Value To(T* v) { return v ? Value(BoxUnowned(v)) : Value(); }
  static T* From(const Value& v) {
    if (v.IsNil()) return nullptr;
    T* p = v.AsObject<T>();
    if (p == nullptr) throw InvalidCastException("Value is not an object of class " + ClassOf<T>().name);
    return p;
  }
};
template <class T>
struct ValueTraits<std::shared_ptr<T>> {
  static Value To(std::shared_ptr<T> v) { return v ? Value(BoxShared(std::move(v))) : Value(); }
  // Only objects boxed by BoxShared can be shared again.
  static std::shared_ptr<T> From(const Value& v) {
    if (v.IsNil()) return nullptr;
    T* p = v.AsObject<T>();
    std::shared_ptr<void> share = p ? v.AsObjectBox()->Share() : nullptr;
    if (share == nullptr) throw InvalidCastException("Value is not a shared object of class " + ClassOf<T>().name);
    return std::shared_ptr<T>(std::move(share), p);
  }
};
template <class T>
  requires std::is_enum_v<T>
struct ValueTraits<T> {
  static Value To(T v) { return Value(static_cast<std::underlying_type_t<T>>(v)); }
  static T From(const Value& v) { return static_cast<T>(ValueTraits<std::underlying_type_t<T>>::From(v)); }
};
// Lists and maps: nil reads as empty; elements convert one by one.
template <>
struct ValueTraits<Value::List> {
  static Value To(Value::List v) { return Value(std::move(v)); }
  static Value::List From(const Value& v) { return v.IsNil() ? Value::List() : v.AsList(); }
};
template <>
struct ValueTraits<Value::Map> {
  static Value To(Value::Map v) { return Value(std::move(v)); }
  static Value::Map From(const Value& v) { return v.IsNil() ? Value::Map() : v.AsMap(); }
};
template <class E, class A>
  requires requires(const E& e, const Value& v) {
    ValueTraits<E>::To(e);
    ValueTraits<E>::From(v);
  }
struct ValueTraits<std::vector<E, A>> {
  static Value To(const std::vector<E, A>& v) {
    Value::List list;
    list.reserve(v.size());
    for (const auto& e : v) list.push_back(ValueTraits<E>::To(e));
    return Value(std::move(list));
  }
  static std::vector<E, A> From(const Value& v) {
    std::vector<E, A> out;
    if (v.IsNil()) return out;
    for (const Value& e : v.AsList()) out.push_back(ValueTraits<E>::From(e));
    return out;
  }
};
// An optional value: none is nil, else the value's own form.
template <class E>
  requires requires(const E& e, const Value& v) {
    ValueTraits<E>::To(e);
    ValueTraits<E>::From(v);
  }
struct ValueTraits<std::optional<E>> {
  static Value To(const std::optional<E>& v) { return v ? ValueTraits<E>::To(*v) : Value(); }
  static std::optional<E> From(const Value& v) {
    if (v.IsNil()) return std::nullopt;
    return ValueTraits<E>::From(v);
  }
};
// A pair is a list of its two values; nil reads as a pair of empty values.
template <class K, class E>
  requires requires(const K& k, const E& e, const Value& v) {
    ValueTraits<K>::To(k);
    ValueTraits<E>::To(e);
    ValueTraits<K>::From(v);
    ValueTraits<E>::From(v);
  }
struct ValueTraits<std::pair<K, E>> {
  static Value To(const std::pair<K, E>& v) { return Value(Value::List{ValueTraits<K>::To(v.first), ValueTraits<E>::To(v.second)}); }
  static std::pair<K, E> From(const Value& v) {
    if (v.IsNil()) return {};
    const Value::List& list = v.AsList();
    if (list.size() != 2) throw InvalidCastException("A pair is a list of two values");
    return {ValueTraits<K>::From(list[0]), ValueTraits<E>::From(list[1])};
  }
};
namespace detail {
template <class M>
struct MapValueTraits {
  static Value To(const M& m) {
    Value::Map map;
    map.reserve(m.size());
    for (const auto& [k, e] : m) map.emplace_back(ValueTraits<typename M::key_type>::To(k), ValueTraits<typename M::mapped_type>::To(e));
    return Value(std::move(map));
  }
  static M From(const Value& v) {
    M out;
    if (v.IsNil()) return out;
    for (const auto& [k, e] : v.AsMap()) {
      out.insert_or_assign(ValueTraits<typename M::key_type>::From(k), ValueTraits<typename M::mapped_type>::From(e));
    }
    return out;
  }
};
}  // namespace detail
template <class K, class V, class C, class A>
struct ValueTraits<std::map<K, V, C, A>> : detail::MapValueTraits<std::map<K, V, C, A>> {};
template <class K, class V, class H, class E, class A>
struct ValueTraits<std::unordered_map<K, V, H, E, A>> : detail::MapValueTraits<std::unordered_map<K, V, H, E, A>> {};

// A C text (a literal or a char pointer) becomes a text, null a nil, never an object box.
template <class T>
Value ToValue(T&& v) {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
    return v != nullptr ? Value(std::string(v)) : Value();
  } else {
    return ValueTraits<std::remove_cvref_t<T>>::To(std::forward<T>(v));
  }
}
template <class T>
T FromValue(const Value& v) {
  return ValueTraits<std::remove_cvref_t<T>>::From(v);
}

}  // namespace kova::platform
