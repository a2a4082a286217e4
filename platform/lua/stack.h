// Conversions between C++ values and the Lua stack, one Stack<T> per kind of C++ type:
//   Push(L, c, v)    pushes v;
//   Get(L, c, i)     the value at stack index i, or ArgumentMismatch (edge.h) when it cannot be one;
//   Match(L, c, i)   -1 when the value cannot be a T, else a distance for overload choice;
//   Expected(c)      the type's name in messages ("number", "Vector2", a class's script name).
// nil reads as the type's empty value for every type but numbers. A number parameter takes a
// number or a numeric string (as Lua's own functions do); a text parameter takes strings only.
// Numbers read into integers truncated toward zero and clamped to the type's range (NaN reads
// as 0); 64-bit integers are exact up to 2^53. Texts are bytes as they are (std::u16string mends bad UTF-8 to U+FFFD).
#pragma once

#include <lua.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/value.h"
#include "platform/engine/object.h"
#include "platform/lua/class_registry.h"
#include "platform/lua/context.h"
#include "platform/lua/edge.h"
#include "platform/lua/object_table.h"
#include "platform/math.h"
#include "platform/text.h"

namespace kova::platform::lua {

using detail::Context;

template <class T>
struct Stack;  // a missing specialisation is a compile error

namespace detail {

// What the value at `index` is, for messages: a class's script name, a value type's name, else
// the Lua type ("nil", "number", ...).
std::string TypeNameAt(lua_State* L, Context& c, int index);
[[noreturn]] void Mismatch(lua_State* L, Context& c, int index, const std::string& expected);
// For `self`: a missing, disposed, destroyed or foreign object.
[[noreturn]] void BadSelf(lua_State* L, Context& c, int index, const ClassInfo& cls);
// Steps from `from` up to `to` along the base chain; -1 when `to` is not a base.
int ClassDistance(const ClassInfo& from, const ClassInfo& to);
// An absolute stack index for a relative one.
inline int Absolute(lua_State* L, int index) {
  return index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(L) + index + 1;
}

template <class T>
const ClassInfo& ClassOfCached() {
  static const ClassInfo& cls = ClassOf<T>();
  return cls;
}

template <class I>
I FromNumber(double d) {
  // Both bounds are exact doubles; inside them the conversion truncates toward zero.
  constexpr double low = static_cast<double>(std::numeric_limits<I>::min());
  constexpr double high = static_cast<double>(std::numeric_limits<I>::max() / 2 + 1) * 2;
  if (d >= low && d < high) return static_cast<I>(d);
  if (std::isnan(d)) return 0;
  return d < 0 ? std::numeric_limits<I>::min() : std::numeric_limits<I>::max();
}

// The object at `index` as a `cls` pointer (null for nil, and for a destroyed engine object);
// mismatches raise ArgumentMismatch. `share` receives the owning share when asked for.
void* ObjectAt(lua_State* L, Context& c, int index, const ClassInfo& cls, std::shared_ptr<void>* share = nullptr);
int MatchObject(lua_State* L, int index, const ClassInfo& cls);

// The object a member is called on, as a T; a missing, disposed, destroyed or foreign one raises.
template <class T>
T* Self(lua_State* L, Context& c, int index = 1) {
  if (ObjectUserdata* userdata = ToObjectUserdata(L, index); userdata != nullptr && userdata->box) {
    if (void* p = userdata->box->Get()) {
      const ClassInfo& target = ClassOfCached<T>();
      if (userdata->cls == &target) return static_cast<T*>(p);
      if (void* t = userdata->cls->CastTo(p, target)) return static_cast<T*>(t);
    }
  }
  BadSelf(L, c, index, ClassOfCached<T>());
}

// Lua values that are not plain data (tables, functions, coroutines, foreign userdata) held
// in a Value as a reference box (reference.h), and pushed back as the same value.
Value ReferenceValue(lua_State* L, Context& c, int index);
bool PushReferenceValue(lua_State* L, const ObjectBox& box);

// Values of every kind (Value's own rules: tables and functions by reference, so they keep
// their identity; objects by their box) and tables by content (lists for 1..n arrays, maps
// otherwise), for Value::List and Value::Map parameters.
Value ToValue(lua_State* L, Context& c, int index);
void PushValue(lua_State* L, Context& c, const Value& value);
Value ContentOf(lua_State* L, Context& c, int index);

// The block of bytes a string or a Bytes object at `index` holds (valid while the value is
// on the stack); nullopt for anything else. Only a Bytes object's may be written.
std::optional<std::span<const std::uint8_t>> BytesAt(lua_State* L, int index);
std::optional<std::span<std::uint8_t>> WritableBytesAt(lua_State* L, int index);

template <class V>
struct ValueTypeTraits;
#define KOVA_LUA_VALUE_TYPE(V, ...)                                                             \
  template <>                                                                                   \
  struct ValueTypeTraits<V> {                                                                   \
    static constexpr ValueType kind = ValueType::V;                                             \
    static constexpr const char* name = #V;                                                     \
    static constexpr auto fields = std::to_array<std::pair<const char*, float V::*>>(__VA_ARGS__); \
  }
KOVA_LUA_VALUE_TYPE(Vector2, {{"x", &Vector2::x}, {"y", &Vector2::y}});
KOVA_LUA_VALUE_TYPE(Vector3, {{"x", &Vector3::x}, {"y", &Vector3::y}, {"z", &Vector3::z}});
KOVA_LUA_VALUE_TYPE(Vector4, {{"x", &Vector4::x}, {"y", &Vector4::y}, {"z", &Vector4::z}, {"w", &Vector4::w}});
KOVA_LUA_VALUE_TYPE(Quaternion,
                    {{"x", &Quaternion::x}, {"y", &Quaternion::y}, {"z", &Quaternion::z}, {"w", &Quaternion::w}});
KOVA_LUA_VALUE_TYPE(Color, {{"r", &Color::r}, {"g", &Color::g}, {"b", &Color::b}, {"a", &Color::a}});
KOVA_LUA_VALUE_TYPE(Rect, {{"x", &Rect::x}, {"y", &Rect::y}, {"width", &Rect::width}, {"height", &Rect::height}});
#undef KOVA_LUA_VALUE_TYPE

// The value type whose metatable the table at `index` has, or -1.
int ValueTypeAt(lua_State* L, Context& c, int index);
// Marks the value types' metatables: mt[&kValueTypeKey] is the ValueType as a number.
inline char kValueTypeKey;

template <class M>
struct IsMapType : std::false_type {};
template <class K, class V, class C, class A>
struct IsMapType<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMapType<std::unordered_map<K, V, H, E, A>> : std::true_type {};

}  // namespace detail

// ---- scalars ----

template <class T>
  requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
struct Stack<T> {
  static void Push(lua_State* L, Context&, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
  static T Get(lua_State* L, Context& c, int i) {
    const double d = lua_tonumber(L, i);
    if (d == 0 && lua_isnumber(L, i) == 0) detail::Mismatch(L, c, i, "number");
    return FromDouble(d);
  }
  // A number already read off the stack.
  static T FromDouble(double d) {
    if constexpr (std::is_floating_point_v<T>) {
      return static_cast<T>(d);
    } else {
      return detail::FromNumber<T>(d);
    }
  }
  static int Match(lua_State* L, Context&, int i) {
    const int type = lua_type(L, i);
    return type == LUA_TNUMBER ? 0 : type == LUA_TSTRING && lua_isnumber(L, i) ? 2 : -1;
  }
  static std::string Expected(Context&) { return "number"; }
};

template <class E>
  requires std::is_enum_v<E>
struct Stack<E> {
  using U = std::underlying_type_t<E>;
  static void Push(lua_State* L, Context& c, E v) { Stack<U>::Push(L, c, static_cast<U>(v)); }
  static E Get(lua_State* L, Context& c, int i) { return static_cast<E>(Stack<U>::Get(L, c, i)); }
  static int Match(lua_State* L, Context& c, int i) { return Stack<U>::Match(L, c, i); }
  static std::string Expected(Context&) { return "number"; }
};

template <>
struct Stack<bool> {
  static void Push(lua_State* L, Context&, bool v) { lua_pushboolean(L, v); }
  static bool Get(lua_State* L, Context& c, int i) {
    const int type = lua_type(L, i);
    if (type != LUA_TBOOLEAN && type > LUA_TNIL) detail::Mismatch(L, c, i, "boolean");
    return lua_toboolean(L, i) != 0;
  }
  static int Match(lua_State* L, Context&, int i) {
    const int type = lua_type(L, i);
    return type == LUA_TBOOLEAN ? 0 : type <= LUA_TNIL ? 1 : -1;
  }
  static std::string Expected(Context&) { return "boolean"; }
};

// ---- texts ----

template <class S>
  requires(std::is_same_v<S, std::string> || std::is_same_v<S, std::string_view>)
struct Stack<S> {
  static void Push(lua_State* L, Context&, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
  // A string_view stays valid while the value is on the stack: the length of a bound call.
  static S Get(lua_State* L, Context& c, int i) {
    const int type = lua_type(L, i);
    if (type <= LUA_TNIL) return S();
    if (type != LUA_TSTRING) detail::Mismatch(L, c, i, "string");
    std::size_t length = 0;
    const char* text = lua_tolstring(L, i, &length);
    return S(text, length);
  }
  static int Match(lua_State* L, Context&, int i) {
    const int type = lua_type(L, i);
    return type == LUA_TSTRING ? 0 : type <= LUA_TNIL ? 1 : -1;
  }
  static std::string Expected(Context&) { return "string"; }
};

template <>
struct Stack<const char*> {
  static void Push(lua_State* L, Context&, const char* v) {
    if (v == nullptr) {
      lua_pushnil(L);
    } else {
      lua_pushstring(L, v);
    }
  }
};

template <>
struct Stack<char*> : Stack<const char*> {};  // a string literal passed by reference decays to it

// UTF-16 texts: bytes that are not UTF-8 become U+FFFD.
template <>
struct Stack<std::u16string> {
  static void Push(lua_State* L, Context& c, const std::u16string& v) {
    Stack<std::string>::Push(L, c, Utf16ToUtf8(v));
  }
  static std::u16string Get(lua_State* L, Context& c, int i) {
    return Utf8ToUtf16(Stack<std::string_view>::Get(L, c, i));
  }
  static int Match(lua_State* L, Context& c, int i) { return Stack<std::string>::Match(L, c, i); }
  static std::string Expected(Context&) { return "string"; }
};

// ---- the math value types: tables with the type's metatable, copied both ways ----

template <class V>
  requires requires { detail::ValueTypeTraits<V>::kind; }
struct Stack<V> {
  using Traits = detail::ValueTypeTraits<V>;
  static void Push(lua_State* L, Context& c, const V& v) {
    lua_createtable(L, 0, static_cast<int>(Traits::fields.size()));
    for (const auto& [name, field] : Traits::fields) {
      lua_pushnumber(L, v.*field);
      lua_setfield(L, -2, name);
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, c.valueTypeMeta[static_cast<int>(Traits::kind)]);
    lua_setmetatable(L, -2);
  }
  static V Get(lua_State* L, Context& c, int i) {
    if (lua_type(L, i) <= LUA_TNIL) return V{};
    if (detail::ValueTypeAt(L, c, i) != static_cast<int>(Traits::kind)) detail::Mismatch(L, c, i, Traits::name);
    i = detail::Absolute(L, i);
    V v{};
    for (const auto& [name, field] : Traits::fields) {
      lua_getfield(L, i, name);
      if (lua_type(L, -1) != LUA_TNUMBER) {
        lua_pop(L, 1);
        detail::Mismatch(L, c, i, std::string(Traits::name) + " with a number " + name);
      }
      v.*field = static_cast<float>(lua_tonumber(L, -1));
      lua_pop(L, 1);
    }
    return v;
  }
  static int Match(lua_State* L, Context& c, int i) {
    if (lua_type(L, i) <= LUA_TNIL) return 1;
    return detail::ValueTypeAt(L, c, i) == static_cast<int>(Traits::kind) ? 0 : -1;
  }
  static std::string Expected(Context&) { return Traits::name; }
};

// ---- client objects: through the object table ----

template <class T>
  requires std::is_class_v<T>
struct Stack<T*> {
  using U = std::remove_const_t<T>;
  static void Push(lua_State* L, Context& c, T* v) { c.objects->Push(L, const_cast<U*>(v)); }
  // Null for nil and for a destroyed engine object.
  static T* Get(lua_State* L, Context& c, int i) {
    return static_cast<T*>(detail::ObjectAt(L, c, i, detail::ClassOfCached<U>()));
  }
  static int Match(lua_State* L, Context&, int i) { return detail::MatchObject(L, i, detail::ClassOfCached<U>()); }
  static std::string Expected(Context& c) { return c.classes->NameOf(detail::ClassOfCached<U>()); }
};

template <class T>
struct Stack<std::shared_ptr<T>> {
  using U = std::remove_const_t<T>;
  static void Push(lua_State* L, Context& c, const std::shared_ptr<T>& v) {
    c.objects->Push(L, std::const_pointer_cast<U>(v));
  }
  // Only objects shared with C++ (pushed as shared_ptr) can be shared again.
  static std::shared_ptr<T> Get(lua_State* L, Context& c, int i) {
    std::shared_ptr<void> share;
    void* p = detail::ObjectAt(L, c, i, detail::ClassOfCached<U>(), &share);
    if (p == nullptr) return nullptr;
    return std::shared_ptr<T>(std::move(share), static_cast<T*>(p));
  }
  static int Match(lua_State* L, Context&, int i) { return detail::MatchObject(L, i, detail::ClassOfCached<U>()); }
  static std::string Expected(Context& c) { return c.classes->NameOf(detail::ClassOfCached<U>()); }
};

template <class T>
  requires std::is_base_of_v<Object, T>
struct Stack<Ref<T>> {
  static void Push(lua_State* L, Context& c, const Ref<T>& v) { Stack<T*>::Push(L, c, v.Get()); }
  static Ref<T> Get(lua_State* L, Context& c, int i) { return Ref<T>(Stack<T*>::Get(L, c, i)); }
  static int Match(lua_State* L, Context& c, int i) { return Stack<T*>::Match(L, c, i); }
  static std::string Expected(Context& c) { return Stack<T*>::Expected(c); }
};

template <>
struct Stack<std::shared_ptr<ObjectBox>> {
  static void Push(lua_State* L, Context& c, std::shared_ptr<ObjectBox> v) { c.objects->Push(L, std::move(v)); }
};

// ---- classes that cross by copy ----

// Small handles and records (a tween handle, a curve, a key frame) opt in with
// `template <> struct CopiedClass<T> : std::true_type {};` beside their binder's declarations:
// each push is a new userdata holding a copy, and a parameter takes a copy of the object's
// value (nil: a default-made T). Members called on the userdata act on its own copy.
template <class T>
struct CopiedClass : std::false_type {};

template <class T>
  requires CopiedClass<T>::value
struct Stack<T> {
  static void Push(lua_State* L, Context& c, const T& v) { c.objects->Push(L, std::make_shared<T>(v)); }
  static T Get(lua_State* L, Context& c, int i) {
    const T* p = Stack<T*>::Get(L, c, i);
    return p != nullptr ? *p : T{};
  }
  static int Match(lua_State* L, Context& c, int i) { return Stack<T*>::Match(L, c, i); }
  static std::string Expected(Context& c) { return Stack<T*>::Expected(c); }
};

// ---- any value ----

template <>
struct Stack<Value> {
  static void Push(lua_State* L, Context& c, const Value& v) { detail::PushValue(L, c, v); }
  static Value Get(lua_State* L, Context& c, int i) { return detail::ToValue(L, c, i); }
  static int Match(lua_State*, Context&, int) { return 8; }  // typed parameters win
  static std::string Expected(Context&) { return "any value"; }
};

// Value::List and Value::Map parameters read a table by content.
template <class C>
  requires(std::is_same_v<C, Value::List> || std::is_same_v<C, Value::Map>)
struct Stack<C> {
  static void Push(lua_State* L, Context& c, const C& v) { detail::PushValue(L, c, Value(v)); }
  static C Get(lua_State* L, Context& c, int i) {
    const int type = lua_type(L, i);
    if (type <= LUA_TNIL) return C();
    if (type != LUA_TTABLE) detail::Mismatch(L, c, i, "table");
    Value content = detail::ContentOf(L, c, i);
    if constexpr (std::is_same_v<C, Value::List>) {
      if (content.Kind() == ValueKind::List) return content.AsList();
      if (content.AsMap().empty()) return C();
      detail::Mismatch(L, c, i, "array");
    } else {
      if (content.Kind() == ValueKind::Map) return content.AsMap();
      Value::Map map;
      double key = 1;
      for (Value& element : content.AsList()) map.emplace_back(Value(key++), std::move(element));
      return map;
    }
  }
  static int Match(lua_State* L, Context&, int i) {
    const int type = lua_type(L, i);
    return type == LUA_TTABLE ? 0 : type <= LUA_TNIL ? 1 : -1;
  }
  static std::string Expected(Context&) { return "table"; }
};

// ---- containers ----

// Fresh bytes cross as a Lua string; a string or a Bytes object is read.
template <>
struct Stack<std::vector<std::uint8_t>> {
  static void Push(lua_State* L, Context&, const std::vector<std::uint8_t>& v) {
    lua_pushlstring(L, reinterpret_cast<const char*>(v.data()), v.size());
  }
  static std::vector<std::uint8_t> Get(lua_State* L, Context& c, int i) {
    if (lua_type(L, i) <= LUA_TNIL) return {};
    auto bytes = detail::BytesAt(L, i);
    if (!bytes) detail::Mismatch(L, c, i, "string or Bytes");
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
  }
  static int Match(lua_State* L, Context&, int i) {
    if (lua_type(L, i) <= LUA_TNIL) return 1;
    return detail::BytesAt(L, i) ? 0 : -1;
  }
  static std::string Expected(Context&) { return "string or Bytes"; }
};

// Bytes only read during the call: a string or a Bytes object, not copied.
template <>
struct Stack<std::span<const std::uint8_t>> {
  static std::span<const std::uint8_t> Get(lua_State* L, Context& c, int i) {
    if (lua_type(L, i) <= LUA_TNIL) return {};
    auto bytes = detail::BytesAt(L, i);
    if (!bytes) detail::Mismatch(L, c, i, "string or Bytes");
    return *bytes;
  }
  static int Match(lua_State* L, Context& c, int i) { return Stack<std::vector<std::uint8_t>>::Match(L, c, i); }
  static std::string Expected(Context&) { return "string or Bytes"; }
};

// Bytes filled during the call (ReadBytes into a buffer): a Bytes object, shared, not copied.
template <>
struct Stack<std::span<std::uint8_t>> {
  static std::span<std::uint8_t> Get(lua_State* L, Context& c, int i) {
    if (lua_type(L, i) <= LUA_TNIL) return {};
    auto bytes = detail::WritableBytesAt(L, i);
    if (!bytes) detail::Mismatch(L, c, i, "Bytes");
    return *bytes;
  }
  static int Match(lua_State* L, Context&, int i) {
    if (lua_type(L, i) <= LUA_TNIL) return 1;
    return detail::WritableBytesAt(L, i) ? 0 : -1;
  }
  static std::string Expected(Context&) { return "Bytes"; }
};

// Arrays: a table's 1..n.
template <class E, class A>
  requires(!std::is_same_v<E, std::uint8_t> && !std::is_same_v<std::vector<E, A>, Value::List> &&
           !std::is_same_v<std::vector<E, A>, Value::Map>)
struct Stack<std::vector<E, A>> {
  static void Push(lua_State* L, Context& c, const std::vector<E, A>& v) {
    lua_createtable(L, static_cast<int>(v.size()), 0);
    int n = 0;
    for (const auto& e : v) {
      Stack<E>::Push(L, c, e);
      lua_rawseti(L, -2, ++n);
    }
  }
  static std::vector<E, A> Get(lua_State* L, Context& c, int i) {
    std::vector<E, A> out;
    const int type = lua_type(L, i);
    if (type <= LUA_TNIL) return out;
    if (type != LUA_TTABLE) detail::Mismatch(L, c, i, Expected(c));
    i = detail::Absolute(L, i);
    const int n = static_cast<int>(lua_objlen(L, i));
    out.reserve(n);
    for (int k = 1; k <= n; ++k) {
      lua_rawgeti(L, i, k);
      if (Stack<E>::Match(L, c, -1) < 0) {
        lua_pop(L, 1);
        detail::Mismatch(L, c, i, Expected(c));
      }
      out.push_back(Stack<E>::Get(L, c, -1));
      lua_pop(L, 1);
    }
    return out;
  }
  static int Match(lua_State* L, Context& c, int i) { return Stack<Value::List>::Match(L, c, i); }
  static std::string Expected(Context& c) { return "array of " + Stack<E>::Expected(c); }
};

template <class M>
  requires detail::IsMapType<M>::value
struct Stack<M> {
  using K = typename M::key_type;
  using V = typename M::mapped_type;
  static void Push(lua_State* L, Context& c, const M& m) {
    lua_createtable(L, 0, static_cast<int>(m.size()));
    for (const auto& [k, v] : m) {
      Stack<K>::Push(L, c, k);
      Stack<V>::Push(L, c, v);
      lua_rawset(L, -3);
    }
  }
  static M Get(lua_State* L, Context& c, int i) {
    M out;
    const int type = lua_type(L, i);
    if (type <= LUA_TNIL) return out;
    if (type != LUA_TTABLE) detail::Mismatch(L, c, i, Expected(c));
    i = detail::Absolute(L, i);
    lua_pushnil(L);
    while (lua_next(L, i) != 0) {
      if (Stack<K>::Match(L, c, -2) < 0 || Stack<V>::Match(L, c, -1) < 0) {
        lua_pop(L, 2);
        detail::Mismatch(L, c, i, Expected(c));
      }
      out.insert_or_assign(Stack<K>::Get(L, c, -2), Stack<V>::Get(L, c, -1));
      lua_pop(L, 1);
    }
    return out;
  }
  static int Match(lua_State* L, Context& c, int i) { return Stack<Value::Map>::Match(L, c, i); }
  static std::string Expected(Context& c) {
    return "table of " + Stack<K>::Expected(c) + " to " + Stack<V>::Expected(c);
  }
};

template <class T>
struct Stack<std::optional<T>> {
  static void Push(lua_State* L, Context& c, const std::optional<T>& v) {
    if (v) {
      Stack<T>::Push(L, c, *v);
    } else {
      lua_pushnil(L);
    }
  }
  static std::optional<T> Get(lua_State* L, Context& c, int i) {
    if (lua_type(L, i) <= LUA_TNIL) return std::nullopt;
    return Stack<T>::Get(L, c, i);
  }
  static int Match(lua_State* L, Context& c, int i) { return lua_type(L, i) <= LUA_TNIL ? 1 : Stack<T>::Match(L, c, i); }
  static std::string Expected(Context& c) { return Stack<T>::Expected(c); }
};

// ---- for code outside bound calls: the state's context is looked up ----

template <class T>
void Push(lua_State* L, const T& value) {
  Stack<std::remove_cvref_t<T>>::Push(L, detail::ContextOf(L), value);
}
template <class T>
T Get(lua_State* L, int index) {
  return Stack<T>::Get(L, detail::ContextOf(L), index);
}

}  // namespace kova::platform::lua
