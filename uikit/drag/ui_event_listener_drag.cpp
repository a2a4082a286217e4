// UIEventListener's drag-and-drop operations.
#include "uikit/drag/c_drag.h"
#include "uikit/drag/c_drop.h"
#include "uikit/listener/ui_event_listener.h"

namespace kova {

using platform::GameObject;

// CDrag keeps one handler per event, so a second call replaces the first handler. The component is
// returned for further setup.
CDrag* UIEventListener::AddDrag(GameObject* go, PointerDelegate handler) {
  CDrag* drag = Check<CDrag>(go);
  drag->AddDrag(std::move(handler));
  return drag;
}

CDrag* UIEventListener::AddDragBeg(GameObject* go, PointerDelegate handler) {
  CDrag* drag = Check<CDrag>(go);
  drag->AddBeginDrag(std::move(handler));
  return drag;
}

CDrag* UIEventListener::AddDragEnd(GameObject* go, PointerDelegate handler) {
  CDrag* drag = Check<CDrag>(go);
  drag->AddEndDrag(std::move(handler));
  return drag;
}

CDrop* UIEventListener::AddDrop(GameObject* go, ObjectDelegate handler) {
  CDrop* drop = Check<CDrop>(go);
  drop->AddDrop(std::move(handler));
  return drop;
}

// Accepts 0 to 2, the values of DragMode; other numbers, or an object without a CDrag, change
// nothing. The callbacks read the mode afresh, so it takes effect at the next event.
void UIEventListener::ChangeDragMode(GameObject* go, int dragMode) {
  RequireLive(go);
  auto* drag = go->GetComponent<CDrag>();
  if (drag == nullptr || dragMode < 0 || dragMode > 2) return;
  drag->mode = static_cast<CDrag::DragMode>(dragMode);
}

}  // namespace kova
