// Engine objects and the null test. Everything the engine owns derives from Object and is owned
// by the engine's object table. An object turns "null" once it is destroyed, after its OnDisable
// and OnDestroy ran; code that keeps one beyond the current call keeps a Ref<T>, which then
// tests false. Raw pointers stay readable until the end of the frame. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/callable.h"
#include "platform/core/exception.h"
#include "platform/core/value.h"

namespace kova::platform {

class Object;

namespace detail {
struct EngineState;
struct ObjectSlot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};
// The table every Ref reads. A slot's generation moves on when its object turns null, so a
// stale Ref never answers the slot's next object. Main thread only; slots are never removed.
inline std::vector<ObjectSlot> objectSlots;

// Takes ownership and gives the object a slot and an instance id (needs a running Engine).
Object* RegisterObject(std::unique_ptr<Object> object);
// Every object not yet null, in slot order.
std::vector<Object*> LiveObjects();
}  // namespace detail

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // A T owned by the engine: assets and other objects outside the scene. Scene objects come
  // from GameObject::Create and GameObject::AddComponent. Needs a running Engine.
  template <class T, class... A>
  static T* Create(A&&... args);

  // A component's name is its scene object's name.
  virtual const std::string& name() const { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }
  // Unique among every object made in this process; never reused.
  int GetInstanceID() const { return instanceId_; }
  // "Name (Class)", the class being the object's declared run-time class.
  std::string ToString() const;
  // False once the object is null. Only for a raw pointer inside one frame; keep a Ref across frames.
  bool IsAlive() const;
  // Destruction has begun (or is done): no callback brings the object back.
  bool IsDestroying() const { return destroying_; }

  // Destroyed at the end of the current frame, or of the next one when called between frames.
  // A null or already destroyed object is ignored; a Transform is refused with an engine-console
  // error (destroy its object instead).
  static void Destroy(Object* object);
  // Destroyed now: OnDisable and OnDestroy run inside the call.
  static void DestroyImmediate(Object* object);

 protected:
  Object() = default;
  explicit Object(std::string name) : name_(std::move(name)) {}

  // Runs once, when the object is destroyed, before it turns null: GameObject and Component
  // run the life-cycle callbacks here, assets release what they hold.
  virtual void OnDestroying() {}
  // False refuses destruction (the Transform, which goes with its scene object).
  virtual bool CanDestroy() const { return true; }
  // MissingReferenceException once the object is null: changes through a raw pointer kept
  // past a destroy must not reach the live scene.
  void ThrowIfNull() const;

 private:
  friend Object* detail::RegisterObject(std::unique_ptr<Object> object);
  template <class T>
  friend class Ref;
  friend class GameObject;
  friend class Engine;
  friend struct detail::EngineState;
  // Turns the object null without callbacks; its memory is freed at the end of the frame.
  static void Release(Object* object);

  std::string name_;
  int instanceId_ = 0;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
  bool destroying_ = false;
  bool destroyPending_ = false;
};

// A weak, generation-checked handle to an engine object: false, and Get() null, once the object
// is null; `->` on a null Ref raises MissingReferenceException. Two Refs are equal when they name
// the same object (a null Ref still names the object it had).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {
    if (object != nullptr) {
      slot_ = static_cast<const Object*>(object)->slot_;
      generation_ = static_cast<const Object*>(object)->generation_;
    }
  }
  template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
  Ref(const Ref<U>& other) : slot_(other.slot_), generation_(other.generation_) {}

  T* Get() const noexcept {
    const auto& slots = detail::objectSlots;
    if (slot_ < slots.size() && slots[slot_].generation == generation_) return static_cast<T*>(slots[slot_].object);
    return nullptr;
  }
  explicit operator bool() const noexcept { return Get() != nullptr; }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.slot_ == b.slot_ && a.generation_ == b.generation_; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  template <class U>
  friend class Ref;
  T* Checked() const {
    T* object = Get();
    if (object == nullptr) throw MissingReferenceException("The object of this reference has been destroyed or was never set");
    return object;
  }

  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;  // 0 never matches a slot
};

namespace detail {
std::shared_ptr<ObjectBox> BoxObject(Object* object, ClassedPointer asBoxed);
}

// A Value's box over an engine object: Get() is null once the object is null; Identity() stays
// the object's (by instance id, so a later object at the same address is another identity);
// ToString() is "Name (Class)", "null" once destroyed. The class is the object's declared
// run-time class; for a class never declared, T (the nearest engine class when T is Object).
// Null for a null pointer.
template <class T>
  requires std::is_base_of_v<Object, T>
std::shared_ptr<ObjectBox> BoxObject(T* object) {
  using U = std::remove_const_t<T>;
  if (object == nullptr) return nullptr;
  auto* mutableObject = const_cast<U*>(object);
  return detail::BoxObject(mutableObject, {static_cast<void*>(mutableObject), &ClassOf<U>()});
}

template <class T>
  requires std::is_base_of_v<Object, T>
std::shared_ptr<ObjectBox> BoxUnowned(T* object) {
  return BoxObject(object);
}

template <class T>
  requires std::is_base_of_v<Object, T>
struct ValueTraits<T*> {
  static Value To(T* v) { return v ? Value(BoxObject(v)) : Value(); }
  // A destroyed object reads as null; an object of another class raises InvalidCastException.
  static T* From(const Value& v) {
    if (v.IsNil()) return nullptr;
    const auto& box = v.AsObjectBox();
    if (box->Get() == nullptr) return nullptr;
    T* p = box->template As<T>();
    if (p == nullptr) throw InvalidCastException("Value is not an object of class " + ClassOf<T>().name);
    return p;
  }
};

// A Ref crosses as its object (nil once the object is null), so a registered field can be a
// weak handle: templates and clones set it, and it never dangles.
template <class T>
  requires std::is_base_of_v<Object, T>
struct ValueTraits<Ref<T>> {
  static Value To(const Ref<T>& v) { return ValueTraits<T*>::To(v.Get()); }
  static Ref<T> From(const Value& v) { return Ref<T>(ValueTraits<T*>::From(v)); }
};
namespace detail {
template <class T>
struct HeldElement<Ref<T>> {
  using type = T;
};
}  // namespace detail

inline bool Object::IsAlive() const { return Ref<const Object>(this).Get() != nullptr; }

template <class T, class... A>
T* Object::Create(A&&... args) {
  static_assert(std::is_base_of_v<Object, T>);
  return static_cast<T*>(detail::RegisterObject(std::make_unique<T>(std::forward<A>(args)...)));
}

}  // namespace kova::platform
