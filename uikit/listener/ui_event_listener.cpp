/*
 * Registers click, press, long-press, enter and exit handlers on UI objects, and prints a debug
 * line. The Add calls here run Check first, so a null or destroyed object throws before its
 * handler is moved anywhere; the component's own setter then takes the handler. Press and click
 * kinds on one object share a single CClick, so different kinds can be combined, while enter and
 * exit share a CEnterExit.
 */
#include "uikit/listener/ui_event_listener.h"

#include <utility>

#include "platform/console.h"
#include "uikit/listener/c_click.h"
#include "uikit/listener/c_enter_exit.h"

namespace kova {

using KovaUI::Script::Core::CClick;
using platform::GameObject;

CClick* UIEventListener::AddMouseDown(GameObject* go, PointerDelegate handler) {
  CClick* click = Check<CClick>(go);
  click->AddMouseDown(std::move(handler));
  return click;
}

CClick* UIEventListener::AddMouseUp(GameObject* go, PointerDelegate handler) {
  CClick* click = Check<CClick>(go);
  click->AddMouseUp(std::move(handler));
  return click;
}

CClick* UIEventListener::AddClick(GameObject* go, PointerDelegate handler) {
  CClick* click = Check<CClick>(go);
  click->AddClick(std::move(handler));
  return click;
}

CClick* UIEventListener::AddDoubleClick(GameObject* go, PointerDelegate handler) {
  CClick* click = Check<CClick>(go);
  click->AddDoubleClick(std::move(handler));
  return click;
}

CClick* UIEventListener::AddLongClick(GameObject* go, ObjectDelegate handler) {
  CClick* click = Check<CClick>(go);
  click->AddLongClick(std::move(handler));
  return click;
}

CClick* UIEventListener::AddFirstLongClick(GameObject* go, ObjectDelegate handler) {
  CClick* click = Check<CClick>(go);
  click->AddFirstLongClick(std::move(handler));
  return click;
}

CEnterExit* UIEventListener::AddEnter(GameObject* go, PointerDelegate handler) {
  CEnterExit* enterExit = Check<CEnterExit>(go);
  enterExit->AddEnter(std::move(handler));
  return enterExit;
}

CEnterExit* UIEventListener::AddExit(GameObject* go, PointerDelegate handler) {
  CEnterExit* enterExit = Check<CEnterExit>(go);
  enterExit->AddExit(std::move(handler));
  return enterExit;
}

void UIEventListener::Print(const std::string& type, GameObject* gameObject, const platform::Value& data) {
  // The liveness test comes before name() is read, so a destroyed object prints like a null one:
  // type "Tap" with data text "3" logs "[Tap]null##3".
  const std::string name = gameObject != nullptr && gameObject->IsAlive() ? gameObject->name() : "null";
  platform::Console::Log("[" + type + "]" + name + "##" + data.ToText());
}

void UIEventListener::RequireLive(const GameObject* go) {
  // The null test must stay first, as it keeps IsAlive from being called through a null pointer.
  if (go == nullptr || !go->IsAlive()) throw platform::ArgumentNullException("A live object is required", "go");
}

}  // namespace kova
