// The pointer listeners' bindings (BindListeners).
#include "uikit/lua/listener_binder.h"

#include <memory>
#include <utility>

#include "platform/lua.h"
#include "uikit/lua/delegate_types.h"
#include "uikit/combo/c_select.h"
#include "uikit/drag/c_drag.h"
#include "uikit/drag/c_drop.h"
#include "uikit/listener/c_box_collider.h"
#include "uikit/listener/c_click.h"
#include "uikit/listener/c_enter_exit.h"
#include "uikit/listener/ui_event_listener.h"

namespace kova::uikit {
namespace {

using KovaUI::Script::Core::CClick;
using platform::GameObject;
using platform::PointerEventData;
namespace lua = platform::lua;

// The event system reuses its record, so a script handler gets a copy it may keep.
using ScriptPointerHandler = std::function<void(std::shared_ptr<PointerEventData>)>;
// Turns a script handler into the delegate type the listeners take. The handler is moved into the
// returned closure, so it lives as long as some copy of that delegate does.
UIEventListener::PointerDelegate FromScript(ScriptPointerHandler handler) {
  // Wrapping an empty handler would give a delegate that tests as set and throws
  // std::bad_function_call when run. Returning a null delegate keeps "no handler" visible to the
  // receiver.
  if (!handler) return nullptr;
  // The copy is made per call, when the event arrives: two handlers on one event get two records,
  // and what a script writes to its copy's own fields does not reach e.
  return [handler = std::move(handler)](PointerEventData& e) { handler(std::make_shared<PointerEventData>(e)); };
}

// A facade operation, and a component's setter, taking a pointer handler from a script.
template <auto Add>
auto ScriptAdd() {
  // The operation's result is passed back to the script, whereas ScriptSet drops whatever its
  // setter returns.
  return [](GameObject* go, ScriptPointerHandler h) { return Add(go, FromScript(std::move(h))); };
}
// T is given apart from Set because the type of a member pointer names the class that declares the
// member, which can be a base of the bound class; self has to be the bound class.
template <class T, auto Set>
auto ScriptSet() {
  return [](T& self, ScriptPointerHandler h) { (self.*Set)(FromScript(std::move(h))); };
}

}  // namespace

void BindListeners(lua_State* L) {
  // Operations wrapped in ScriptAdd convert a pointer handler; AddLongClick, AddFirstLongClick,
  // AddDrop and AddSelect are bound as they are. A new operation taking a PointerDelegate needs
  // the wrapper too, or its script handler gets no copy of the record.
  lua::Class<UIEventListener>(L, "UIEventListener")
      .Static("AddMouseDown", ScriptAdd<&UIEventListener::AddMouseDown>())
      .Static("AddMouseUp", ScriptAdd<&UIEventListener::AddMouseUp>())
      .Static("AddClick", ScriptAdd<&UIEventListener::AddClick>())
      .Static("AddDoubleClick", ScriptAdd<&UIEventListener::AddDoubleClick>())
      .Static("AddLongClick", &UIEventListener::AddLongClick)
      .Static("AddFirstLongClick", &UIEventListener::AddFirstLongClick)
      .Static("AddEnter", ScriptAdd<&UIEventListener::AddEnter>())
      .Static("AddExit", ScriptAdd<&UIEventListener::AddExit>())
      .Static("AddDrag", ScriptAdd<&UIEventListener::AddDrag>())
      .Static("AddDragBeg", ScriptAdd<&UIEventListener::AddDragBeg>())
      .Static("AddDragEnd", ScriptAdd<&UIEventListener::AddDragEnd>())
      .Static("AddDrop", &UIEventListener::AddDrop)
      .Static("ChangeDragMode", &UIEventListener::ChangeDragMode)
      .Static("AddSelect", &UIEventListener::AddSelect)
      .Static("Print", &UIEventListener::Print);
  for (const char* type : {"VoidDelegate", "ObjectDelegate", "FloatDelegate", "BoolDelegate", "IntDelegate",
                           "StringDelegate", "Vector2Delegate", "PointerDelegate"}) {
    // The std::string on the left makes + join the parts, since two character pointers cannot be
    // added: "VoidDelegate" becomes "UIEventListener.VoidDelegate".
    BindDelegateType(L, std::string("UIEventListener.") + type);
  }

  // No Remove methods are bound here, so a script clears a wrapped handler by passing nil to the
  // same setter, which FromScript turns into a null delegate.
  lua::Class<CClick, platform::UIBehaviour>(L, "CClick")
      .Method("AddClick", ScriptSet<CClick, &CClick::AddClick>())
      .Method("AddDoubleClick", ScriptSet<CClick, &CClick::AddDoubleClick>())
      .Method("AddLongClick", &CClick::AddLongClick)
      .Method("AddFirstLongClick", &CClick::AddFirstLongClick)
      .Method("AddMouseDown", ScriptSet<CClick, &CClick::AddMouseDown>())
      .Method("AddMouseUp", ScriptSet<CClick, &CClick::AddMouseUp>())
      .Field("clickSound", &CClick::clickSound);

  lua::Class<CEnterExit, platform::UIBehaviour>(L, "CEnterExit")
      .Method("AddEnter", ScriptSet<CEnterExit, &CEnterExit::AddEnter>())
      .Method("RemoveEnter", &CEnterExit::RemoveEnter)
      .Method("AddExit", ScriptSet<CEnterExit, &CEnterExit::AddExit>())
      .Method("RemoveExit", &CEnterExit::RemoveExit);

  lua::Class<CBoxCollider, platform::MaskableGraphic>(L, "CBoxCollider")
      .Method("AddClick", ScriptSet<CBoxCollider, &CBoxCollider::AddClick>())
      .Method("RemoveClick", &CBoxCollider::RemoveClick)
      .Method("AddMouseDown", ScriptSet<CBoxCollider, &CBoxCollider::AddMouseDown>())
      .Method("RemoveMouseDown", &CBoxCollider::RemoveMouseDown)
      .Method("AddMouseUp", ScriptSet<CBoxCollider, &CBoxCollider::AddMouseUp>())
      .Method("RemoveMouseUp", &CBoxCollider::RemoveMouseUp)
      .Method("AddSelect", &CBoxCollider::AddSelect)
      .Method("RemoveSelect", &CBoxCollider::RemoveSelect)
      .Field("showWhiteSource", &CBoxCollider::showWhiteSource);
}

}  // namespace kova::uikit
