/*
 * Boxes engine objects for use in Values and picks the class each is reported under. The class is
 * settled once, when the box is made. The box then holds only a Ref, so its pointer turns null
 * with the object while its class and identity stay.
 */
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/object_class.h"
#include "platform/engine/text_asset.h"
#include "platform/engine/transform.h"

namespace kova::platform {
namespace {

template <class T>
bool TryClass(const Object& object, ClassedPointer& out) {
  auto* p = dynamic_cast<const T*>(&object);
  if (p == nullptr) return false;
  out = {static_cast<void*>(const_cast<T*>(p)), &ClassOf<T>()};
  return true;
}

class EngineObjectBox final : public ObjectBox {
 public:
  EngineObjectBox(Object* object, ClassedPointer classed)
      : ref_(object),
        classed_(classed),
        // Instance ids are never reused; the top bit keeps them apart from real addresses.
        identity_(reinterpret_cast<const void*>((std::uintptr_t{1} << 63) |
                                                static_cast<std::uintptr_t>(object->GetInstanceID()))) {}

  void* Get() const noexcept override { return ref_.Get() != nullptr ? classed_.pointer : nullptr; }
  const ClassInfo& Class() const noexcept override { return *classed_.cls; }
  const void* Identity() const noexcept override { return identity_; }
  std::string ToString() const override {
    const Object* object = ref_.Get();
    return object != nullptr ? object->ToString() : "null";
  }

 private:
  Ref<Object> ref_;
  ClassedPointer classed_;
  const void* identity_;
};

}  // namespace

ClassedPointer detail::ClassifyObject(const Object& object) {
  if (const ClassInfo* declared = detail::FindClass(typeid(object))) {
    // The cast to void gives the address of the complete object, which is what the declared
    // run-time class describes.
    return {const_cast<void*>(dynamic_cast<const void*>(&object)), declared};
  }
  ClassedPointer found;
  // Derived classes are tried before their bases: a Transform is also a Component and would be
  // reported as one if Component came first.
  if (TryClass<Transform>(object, found) || TryClass<Behaviour>(object, found) ||
      TryClass<Component>(object, found) || TryClass<GameObject>(object, found) ||
      TryClass<TextAsset>(object, found)) {
    return found;
  }
  return {const_cast<Object*>(&object), &ClassOf<Object>()};
}

std::shared_ptr<ObjectBox> detail::BoxObject(Object* object, ClassedPointer asBoxed) {
  if (object == nullptr) return nullptr;
  ClassedPointer classed = asBoxed;
  // The caller's class stands only when the run-time class is undeclared and the caller named
  // something more specific than Object.
  if (FindClass(typeid(*object)) != nullptr || asBoxed.cls == &ClassOf<Object>()) classed = ClassifyObject(*object);
  return std::make_shared<EngineObjectBox>(object, classed);
}

}  // namespace kova::platform
