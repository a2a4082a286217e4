// The scripts' one way to attach pointer handling to a UI object, and the handler types that are
// the event signatures of the whole toolkit. Each Add… gets the object's event component (adding
// it when missing), makes the object's graphic a ray-cast target, stores the one handler of its
// kind (replacing the previous one) and returns the component. Main thread; `go` must be live.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace kova {

namespace KovaUI::Script::Core {
class CClick;
}
class CEnterExit;
class CDrag;
class CDrop;
class CSelect;

class UIEventListener {
 public:
  using VoidDelegate = std::function<void()>;
  // Any object; long presses pass an empty value.
  using ObjectDelegate = std::function<void(const platform::Value& value)>;
  using FloatDelegate = std::function<void(float value)>;
  using BoolDelegate = std::function<void(bool value)>;
  using IntDelegate = std::function<void(std::int32_t value)>;
  using StringDelegate = std::function<void(const std::string& value)>;
  using Vector2Delegate = std::function<void(const platform::Vector2& value)>;
  // The event system's record of the pointer: valid only within the call (it is reused).
  using PointerDelegate = std::function<void(platform::PointerEventData& value)>;

  UIEventListener() = default;

  static KovaUI::Script::Core::CClick* AddMouseDown(platform::GameObject* go, PointerDelegate handler);
  static KovaUI::Script::Core::CClick* AddMouseUp(platform::GameObject* go, PointerDelegate handler);
  static KovaUI::Script::Core::CClick* AddClick(platform::GameObject* go, PointerDelegate handler);
  static KovaUI::Script::Core::CClick* AddDoubleClick(platform::GameObject* go, PointerDelegate handler);
  static KovaUI::Script::Core::CClick* AddLongClick(platform::GameObject* go, ObjectDelegate handler);
  static KovaUI::Script::Core::CClick* AddFirstLongClick(platform::GameObject* go, ObjectDelegate handler);
  static CEnterExit* AddEnter(platform::GameObject* go, PointerDelegate handler);
  static CEnterExit* AddExit(platform::GameObject* go, PointerDelegate handler);
  // Drag and drop: the handlers live in the object's CDrag or CDrop (added when missing).
  static CDrag* AddDrag(platform::GameObject* go, PointerDelegate handler);
  static CDrag* AddDragBeg(platform::GameObject* go, PointerDelegate handler);
  static CDrag* AddDragEnd(platform::GameObject* go, PointerDelegate handler);
  static CDrop* AddDrop(platform::GameObject* go, ObjectDelegate handler);
  // Sets the mode of the object's CDrag to 0 (None), 1 (Entity) or 2 (Clone); other values, and
  // an object without CDrag, change nothing.
  static void ChangeDragMode(platform::GameObject* go, int dragMode);
  // Gaining (true) and losing (false) the selection, through the object's CSelect.
  static CSelect* AddSelect(platform::GameObject* go, BoolDelegate handler);

  // The engine debug line "[type]name##data" (data in its text form; "null" for no object).
  static void Print(const std::string& type, platform::GameObject* gameObject, const platform::Value& data);

  // The toolkit's own step behind every Add… (the scripts do not see it): the object's first T,
  // or a new one added to it; then the ray-cast target flag of the object's graphic, when it has
  // one, is switched on. ArgumentNullException for a null or destroyed object.
  template <class T>
  static T* Check(platform::GameObject* go);

 private:
  static void RequireLive(const platform::GameObject* go);
};

template <class T>
T* UIEventListener::Check(platform::GameObject* go) {
  RequireLive(go);
  T* component = go->GetComponent<T>();
  if (component == nullptr) component = go->AddComponent<T>();
  if (auto* graphic = go->GetComponent<platform::Graphic>()) graphic->SetRaycastTarget(true);
  return component;
}

}  // namespace kova
