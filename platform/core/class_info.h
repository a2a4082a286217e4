// Run-time classes of client objects: a name, a base chain and the cast to each base.
// A class is declared once (the type registry of platform/reflection.h declares every
// registered type); an undeclared C++ type gets an anonymous entry with no base.
// Declaring happens at start-up on the main thread; lookups are read-only afterwards.
#pragma once

#include <string>
#include <typeindex>
#include <type_traits>

namespace kova::platform {

struct ClassInfo {
  std::string name;                  // the scripts' and registry's name, or the C++ name
  const ClassInfo* base = nullptr;   // null at the root of a chain
  void* (*toBase)(void*) = nullptr;  // converts a pointer of this class to its base's
  std::type_index type = typeid(void);

  // This class or one of its bases is `other`.
  bool IsA(const ClassInfo& other) const;
  // `object` (a pointer of this class) as a pointer of `target`, or null when not a base.
  void* CastTo(void* object, const ClassInfo& target) const;
};

namespace detail {
const ClassInfo& DeclareClass(std::type_index type, std::string name, const ClassInfo* base, void* (*toBase)(void*));
const ClassInfo& ClassFor(std::type_index type, const char* mangledName);
const ClassInfo* FindClass(std::type_index type);  // null when never declared
}  // namespace detail

// Declares T (and its base class, which must already be declared, or void) under `name`.
// Declaring again keeps the first entry's identity and updates name and base.
template <class T, class Base = void>
const ClassInfo& DeclareClass(std::string name) {
  if constexpr (std::is_void_v<Base>) {
    return detail::DeclareClass(typeid(T), std::move(name), nullptr, nullptr);
  } else {
    static_assert(std::is_base_of_v<Base, T>);
    return detail::DeclareClass(typeid(T), std::move(name), &detail::ClassFor(typeid(Base), typeid(Base).name()),
                                [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); });
  }
}

// The class entry of T (anonymous when T was never declared).
template <class T>
const ClassInfo& ClassOf() {
  return detail::ClassFor(typeid(T), typeid(T).name());
}

// A pointer together with the class it is a pointer of.
struct ClassedPointer {
  void* pointer = nullptr;
  const ClassInfo* cls = nullptr;
};

// `object` under its dynamic class when that class is declared, else under T.
template <class T>
ClassedPointer Classify(T* object) {
  if constexpr (std::is_polymorphic_v<T>) {
    if (object != nullptr) {
      if (const ClassInfo* dynamic = detail::FindClass(typeid(*object))) {
        return {dynamic_cast<void*>(const_cast<std::remove_const_t<T>*>(object)), dynamic};
      }
    }
  }
  return {static_cast<void*>(const_cast<std::remove_const_t<T>*>(object)), &ClassOf<std::remove_const_t<T>>()};
}

}  // namespace kova::platform
