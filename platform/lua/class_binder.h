// The binder: registers a C++ class for the scripts, one line per member, each naming the C++
// member it binds:
//   lua::Class<ByteArray>(L, "ByteArray")
//       .Constructor<>().Constructor<std::shared_ptr<Bytes>>()
//       .Method("WriteInt", &ByteArray::WriteInt)
//       .Method("ReadBytes", &ByteArray::ReadBytes, {Value(0), Value(-1)})   // trailing defaults
//       .Property("Postion", &ByteArray::Postion, &ByteArray::SetPostion)
//       .Static("Create", &ByteArray::Create);
// The class table is the global (or nested: "CList.Item") of that name: `New` for each
// constructor, static functions and properties; objects get methods, properties and fields,
// their bases' included (a base may be bound before or after). Several members of one name are
// overloads. Missing trailing arguments take the given default, else their type's empty value.
// Bind on the main thread, before scripts run.
#pragma once

#include <lua.hpp>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/core/class_info.h"
#include "platform/core/value.h"
#include "platform/lua/class_registry.h"
#include "platform/lua/delegate.h"
#include "platform/lua/reference.h"
#include "platform/lua/stack.h"

namespace kova::platform::lua {

namespace detail {

template <class D>
[[gnu::always_inline]] inline D Argument(lua_State* L, Context& c, const Overload& o, int first, int count,
                                         std::size_t i) {
  if (static_cast<int>(i) < count) return Stack<D>::Get(L, c, first + static_cast<int>(i));
  if constexpr (requires(const Value& v) { ValueTraits<D>::From(v); }) {
    if (const Value* declared = o.DefaultAt(i)) return ValueTraits<D>::From(*declared);
  }
  return D{};
}

// An argument as the parameter takes it: by reference, or moved into a by-value parameter.
template <class A, class D>
decltype(auto) Pass(D& d) {
  if constexpr (std::is_lvalue_reference_v<A>) {
    return static_cast<D&>(d);
  } else {
    return std::move(d);
  }
}

template <class R, class... A, class F, std::size_t... I>
int CallWith(lua_State* L, Context& c, [[maybe_unused]] const Overload& o, [[maybe_unused]] int first,
             [[maybe_unused]] int count, F&& f, std::index_sequence<I...>) {
  std::tuple<std::remove_cvref_t<A>...> args{Argument<std::remove_cvref_t<A>>(L, c, o, first, count, I)...};
  if constexpr (std::is_void_v<R>) {
    f(Pass<A>(std::get<I>(args))...);
    return 0;
  } else {
    decltype(auto) result = f(Pass<A>(std::get<I>(args))...);
    Stack<std::remove_cvref_t<R>>::Push(L, c, result);
    return 1;
  }
}

template <class M>
struct MemberTraits;
#define KOVA_LUA_MEMBER_TRAITS(qualifiers)                   \
  template <class C, class R, class... A>                    \
  struct MemberTraits<R (C::*)(A...) qualifiers> {           \
    using Class = C;                                         \
    using Result = R;                                        \
    using Args = std::tuple<A...>;                           \
  };
KOVA_LUA_MEMBER_TRAITS()
KOVA_LUA_MEMBER_TRAITS(const)
KOVA_LUA_MEMBER_TRAITS(noexcept)
KOVA_LUA_MEMBER_TRAITS(const noexcept)
#undef KOVA_LUA_MEMBER_TRAITS

template <class F>
using FunctionOf = decltype(std::function(std::declval<F>()));
template <class F>
struct FunctionArgs;
template <class R, class... A>
struct FunctionArgs<std::function<R(A...)>> {
  using type = std::tuple<A...>;
};

template <class T>
const T& Target(const Overload& o) {
  return *static_cast<const T*>(o.target.get());
}

template <class T, class M, class R, class... A>
int InvokeMember(lua_State* L, Context& c, const Overload& o, int first, int count) {
  using C = typename MemberTraits<M>::Class;
  C* self = Self<T>(L, c);
  const M& member = Target<M>(o);
  return CallWith<R, A...>(L, c, o, first, count, [self, &member](auto&&... a) -> R { return (self->*member)(std::forward<decltype(a)>(a)...); },
                           std::index_sequence_for<A...>{});
}

// A function whose first parameter is the object (T&, const T&, T* or const T*).
template <class T, class S, class R, class... A>
int InvokeExtension(lua_State* L, Context& c, const Overload& o, int first, int count) {
  T* self = Self<T>(L, c);
  const auto& function = Target<std::function<R(S, A...)>>(o);
  return CallWith<R, A...>(
      L, c, o, first, count,
      [self, &function](auto&&... a) -> R {
        if constexpr (std::is_pointer_v<S>) {
          return function(self, std::forward<decltype(a)>(a)...);
        } else {
          return function(*self, std::forward<decltype(a)>(a)...);
        }
      },
      std::index_sequence_for<A...>{});
}

template <class R, class... A>
int InvokeFunctionPointer(lua_State* L, Context& c, const Overload& o, int first, int count) {
  R (*function)(A...) = Target<R (*)(A...)>(o);
  return CallWith<R, A...>(L, c, o, first, count, function, std::index_sequence_for<A...>{});
}

// Number parameters and a number, boolean or no result: the signatures DispatchNumbers runs.
template <class T>
inline constexpr bool kNumberParameter = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;
template <class R, class... A>
inline constexpr bool kNumberSignature =
    (std::is_void_v<R> || std::is_arithmetic_v<R>) && (kNumberParameter<A> && ...);

// The number at stack index `i`, when it holds one (a number or a numeric string).
[[gnu::always_inline]] inline bool NumberAt(lua_State* L, int i, double& value) {
  value = lua_tonumber(L, i);
  return value != 0 || lua_isnumber(L, i) != 0;
}

// A static function of numbers, called with exactly its parameter count of numbers: the
// function's own lua_CFunction (Overload::direct; its upvalue a userdata block holding the
// MethodEntry's address, which is quicker to read than a light userdata). It keeps what
// matters of the edge: the current thread and the nesting depth, and a C++ exception becomes
// the Lua error with the entry's name; the numbers convert as Stack reads them. Every other
// call (another count, a value that is no number, too deep) goes through the entry's dispatch,
// which raises its own errors. No stack balance check: the function cannot reach the stack.
template <class R, class... A>
int DispatchNumbers(lua_State* L) {
  MethodEntry& entry = **static_cast<MethodEntry**>(lua_touserdata(L, lua_upvalueindex(1)));
  Context& c = *entry.ctx;
  constexpr std::size_t n = sizeof...(A);
  double values[n > 0 ? n : 1];
  const bool numbers = [&]<std::size_t... I>(std::index_sequence<I...>) {
    return lua_gettop(L) == static_cast<int>(n) && c.depth < kMaxNestedCalls &&
           (NumberAt(L, static_cast<int>(I) + 1, values[I]) && ...);
  }(std::index_sequence_for<A...>{});
  const Overload* single = entry.Single();  // null once a second overload came
  if (!numbers || single == nullptr) [[unlikely]] return DispatchTo(L, entry);
  R (*function)(A...) = Target<R (*)(A...)>(*single);
  {
    CurrentThread scope(c, L);
    try {
      return [&]<std::size_t... I>(std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
          function(Stack<A>::FromDouble(values[I])...);
          return 0;
        } else {
          Stack<R>::Push(L, c, function(Stack<A>::FromDouble(values[I])...));
          return 1;
        }
      }(std::index_sequence_for<A...>{});
    } catch (...) {
      PushCurrentError(L, entry);
    }
  }
  return lua_error(L);
}

template <class R, class... A>
int InvokeFunction(lua_State* L, Context& c, const Overload& o, int first, int count) {
  return CallWith<R, A...>(L, c, o, first, count, Target<std::function<R(A...)>>(o), std::index_sequence_for<A...>{});
}

template <class T, class... A>
int InvokeConstructor(lua_State* L, Context& c, const Overload& o, int first, int count) {
  return CallWith<std::shared_ptr<T>, A...>(
      L, c, o, first, count,
      [](auto&&... a) {
        // Aggregates by braces: not every compiler builds them from parentheses yet.
        if constexpr (std::is_constructible_v<T, decltype(a)...>) {
          return std::make_shared<T>(std::forward<decltype(a)>(a)...);
        } else {
          return std::make_shared<T>(T{std::forward<decltype(a)>(a)...});
        }
      },
      std::index_sequence_for<A...>{});
}

template <class... A>
std::shared_ptr<Overload> MakeOverload(Overload::Invoke invoke, std::shared_ptr<const void> target,
                                       std::initializer_list<Value> defaults) {
  auto o = std::make_shared<Overload>();
  o->invoke = invoke;
  o->target = std::move(target);
  o->params = {&Stack<std::remove_cvref_t<A>>::Match...};
  o->defaults.assign(defaults.begin(), defaults.end());
  if (o->defaults.size() > o->params.size()) throw ArgumentException("More defaults than parameters", "defaults");
  return o;
}

template <class T, class M, class R, class Args>
struct MemberOverload;
template <class T, class M, class R, class... A>
struct MemberOverload<T, M, R, std::tuple<A...>> {
  static std::shared_ptr<Overload> Make(M member, std::initializer_list<Value> defaults) {
    return MakeOverload<A...>(&InvokeMember<T, M, R, A...>, std::make_shared<M>(member), defaults);
  }
};

template <class T, class F>
struct ExtensionOverload;
template <class T, class R, class S, class... A>
struct ExtensionOverload<T, std::function<R(S, A...)>> {
  static_assert(std::is_same_v<std::remove_cvref_t<std::remove_pointer_t<std::remove_cvref_t<S>>>, T>,
                "a method given as a function takes the object first (T&, const T&, T* or const T*)");
  template <class F>
  static std::shared_ptr<Overload> Make(F function, std::initializer_list<Value> defaults) {
    return MakeOverload<A...>(&InvokeExtension<T, S, R, A...>,
                              std::make_shared<std::function<R(S, A...)>>(std::move(function)), defaults);
  }
};

template <class F>
struct StaticOverload;
template <class R, class... A>
struct StaticOverload<std::function<R(A...)>> {
  template <class G>
  static std::shared_ptr<Overload> Make(G function, std::initializer_list<Value> defaults) {
    if constexpr (std::is_convertible_v<G, R (*)(A...)>) {
      auto o = MakeOverload<A...>(&InvokeFunctionPointer<R, A...>,
                                  std::make_shared<R (*)(A...)>(static_cast<R (*)(A...)>(function)), defaults);
      if constexpr (kNumberSignature<R, std::remove_cvref_t<A>...> && (!std::is_reference_v<A> && ...)) {
        if (defaults.size() == 0) o->direct = &DispatchNumbers<R, A...>;
      }
      return o;
    } else {
      return MakeOverload<A...>(&InvokeFunction<R, A...>, std::make_shared<std::function<R(A...)>>(std::move(function)),
                                defaults);
    }
  }
};

// Property accessors: a member function, a data member, or (static) a function or variable.
template <class T, class G>
class Getter final : public Entry {
 public:
  Getter(Context& c, std::string name, G getter) : Entry(c, std::move(name)), getter_(getter) {}
  int Run(lua_State* L, int top) override {
    T* self = Self<T>(L, *ctx);
    if constexpr (std::is_member_function_pointer_v<G>) {
      decltype(auto) value = (self->*getter_)();
      Stack<std::remove_cvref_t<decltype(value)>>::Push(L, *ctx, value);
    } else {
      Stack<std::remove_cvref_t<decltype(self->*getter_)>>::Push(L, *ctx, self->*getter_);
    }
    return 1;
  }
  int Position(int) const override { return 0; }

 private:
  G getter_;
};

template <class T, class V, class S>
class Setter final : public Entry {
 public:
  Setter(Context& c, std::string name, S setter) : Entry(c, std::move(name)), setter_(setter) {}
  int Run(lua_State* L, int top) override {
    T* self = Self<T>(L, *ctx);
    if constexpr (std::is_member_function_pointer_v<S>) {
      (self->*setter_)(Stack<V>::Get(L, *ctx, 2));
    } else {
      self->*setter_ = Stack<V>::Get(L, *ctx, 2);
    }
    return 0;
  }
  int Position(int index) const override { return index == 1 ? 0 : -1; }

 private:
  S setter_;
};

template <class G>
class StaticGetter final : public Entry {
 public:
  StaticGetter(Context& c, std::string name, G getter) : Entry(c, std::move(name)), getter_(std::move(getter)) {}
  int Run(lua_State* L, int top) override {
    decltype(auto) value = getter_();
    Stack<std::remove_cvref_t<decltype(value)>>::Push(L, *ctx, value);
    return 1;
  }

 private:
  G getter_;
};

template <class V, class S>
class StaticSetter final : public Entry {
 public:
  StaticSetter(Context& c, std::string name, S setter) : Entry(c, std::move(name)), setter_(std::move(setter)) {}
  int Run(lua_State* L, int top) override {
    setter_(Stack<V>::Get(L, *ctx, 2));
    return 0;
  }
  int Position(int) const override { return -1; }

 private:
  S setter_;
};

template <class S>
struct SetterValue;
template <class C, class V>
struct SetterValue<void (C::*)(V)> {
  using type = std::remove_cvref_t<V>;
};
template <class C, class V>
struct SetterValue<void (C::*)(V) noexcept> {
  using type = std::remove_cvref_t<V>;
};

}  // namespace detail

template <class T, class Base = void>
class Class {
 public:
  Class(lua_State* L, std::string_view name) : L_(L), c_(detail::ContextOf(L)), record_(Declare(L, c_, name)) {}

  // `New` with these parameters: a new T shared between C++ and the script.
  template <class... A>
  Class& Constructor(std::initializer_list<Value> defaults = {}) {
    c_.classes->AddStatic(L_, record_, "New",
                          detail::MakeOverload<A...>(&detail::InvokeConstructor<T, A...>, nullptr, defaults));
    return *this;
  }

  // A member function of T (or of a base), or a function taking the object first.
  template <class M>
  Class& Method(const std::string& name, M method, std::initializer_list<Value> defaults = {}) {
    if constexpr (std::is_member_function_pointer_v<M>) {
      using Traits = detail::MemberTraits<M>;
      static_assert(std::is_base_of_v<typename Traits::Class, T>, "the method must belong to T or one of its bases");
      c_.classes->AddMethod(
          L_, record_, name,
          detail::MemberOverload<T, M, typename Traits::Result, typename Traits::Args>::Make(method, defaults));
    } else {
      c_.classes->AddMethod(L_, record_, name,
                            detail::ExtensionOverload<T, detail::FunctionOf<M>>::Make(std::move(method), defaults));
    }
    return *this;
  }

  // A function of the class table (`ByteArray.Create(...)`): a function pointer or a callable.
  template <class F>
  Class& Static(const std::string& name, F function, std::initializer_list<Value> defaults = {}) {
    c_.classes->AddStatic(L_, record_, name,
                          detail::StaticOverload<detail::FunctionOf<F>>::Make(std::move(function), defaults));
    return *this;
  }

  // A getter member function and its `Set` + name setter (none: read-only).
  template <class G, class S = std::nullptr_t>
  Class& Property(const std::string& name, G getter, S setter = nullptr) {
    std::unique_ptr<detail::Entry> set;
    if constexpr (!std::is_null_pointer_v<S>) {
      set = std::make_unique<detail::Setter<T, typename detail::SetterValue<S>::type, S>>(c_, Qualified(name), setter);
    }
    c_.classes->AddProperty(L_, record_, name, std::make_unique<detail::Getter<T, G>>(c_, Qualified(name), getter),
                            std::move(set));
    return *this;
  }

  // A data member of T (or of a base); a const one is read-only.
  template <class M, class C>
  Class& Field(const std::string& name, M C::*field) {
    static_assert(std::is_base_of_v<C, T>, "the field must belong to T or one of its bases");
    std::unique_ptr<detail::Entry> set;
    if constexpr (!std::is_const_v<M>) {
      set = std::make_unique<detail::Setter<T, M, M C::*>>(c_, Qualified(name), field);
    }
    c_.classes->AddProperty(L_, record_, name, std::make_unique<detail::Getter<T, M C::*>>(c_, Qualified(name), field),
                            std::move(set));
    return *this;
  }

  // A static property of the class table: a getter function and a setter (none: read-only).
  template <class G, class S = std::nullptr_t>
  Class& StaticProperty(const std::string& name, G getter, S setter = nullptr) {
    std::unique_ptr<detail::Entry> set;
    if constexpr (!std::is_null_pointer_v<S>) {
      using V = std::remove_cvref_t<std::tuple_element_t<0, typename detail::FunctionArgs<detail::FunctionOf<S>>::type>>;
      set = std::make_unique<detail::StaticSetter<V, S>>(c_, Qualified(name), std::move(setter));
    }
    c_.classes->AddStaticProperty(L_, record_, name,
                                  std::make_unique<detail::StaticGetter<G>>(c_, Qualified(name), std::move(getter)),
                                  std::move(set));
    return *this;
  }

  // A static field (any variable that outlives the state); a const one is read-only.
  template <class V>
  Class& StaticField(const std::string& name, V* variable) {
    auto get = [variable]() -> const V& { return *variable; };
    if constexpr (std::is_const_v<V>) {
      return StaticProperty(name, get);
    } else {
      return StaticProperty(name, get, [variable](const V& value) { *variable = value; });
    }
  }

 private:
  static detail::ClassRecord& Declare(lua_State* L, Context& c, std::string_view name) {
    if constexpr (!std::is_void_v<Base>) {
      static_assert(std::is_base_of_v<Base, T>);
      if (ClassOf<T>().base == nullptr) DeclareClass<T, Base>(ClassOf<T>().name);
    }
    return c.classes->Bind(L, ClassOf<T>(), name);
  }
  std::string Qualified(const std::string& member) const { return record_.name + "." + member; }

  lua_State* L_;
  Context& c_;
  detail::ClassRecord& record_;
};

// An enumeration: a table of numbers at `name` ("LogLevel", "CList.DragMode").
template <class E>
void Enum(lua_State* L, std::string_view name, std::initializer_list<std::pair<const char*, E>> members) {
  detail::PushGlobalTable(L, name);
  for (const auto& [member, value] : members) {
    lua_pushnumber(L, static_cast<lua_Number>(static_cast<std::underlying_type_t<E>>(value)));
    lua_setfield(L, -2, member);
  }
  lua_pop(L, 1);
}

}  // namespace kova::platform::lua
