// The pointer listeners' bindings (BindListeners).
#include "uikit/lua/listener_binder.h"

#include <memory>
#include <utility>

#include "platform/lua.h"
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
UIEventListener::PointerDelegate FromScript(ScriptPointerHandler handler) {
  if (!handler) return nullptr;
  return [handler = std::move(handler)](PointerEventData& e) { handler(std::make_shared<PointerEventData>(e)); };
}

// `UIEventListener.PointerDelegate.New(f)` and the others: a handler of that type is the
// function itself.
class DelegateNew final : public lua::detail::Entry {
 public:
  DelegateNew(lua::detail::Context& c, std::string name) : Entry(c, std::move(name)) {}
  int Run(lua_State* L, int top) override {
    if (top < 1 || lua_type(L, 1) != LUA_TFUNCTION) throw platform::ArgumentException("A function is required", "func");
    lua_pushvalue(L, 1);
    return 1;
  }
};

void BindDelegateType(lua_State* L, const std::string& name) {
  const std::string qualified = "UIEventListener." + name;
  lua::detail::PushGlobalTable(L, qualified);
  lua::detail::PushEntry(L, std::make_unique<DelegateNew>(lua::detail::ContextOf(L), qualified + ".New"));
  lua_setfield(L, -2, "New");
  lua_pop(L, 1);
}

}  // namespace

void BindListeners(lua_State* L) {
  lua::Class<UIEventListener>(L, "UIEventListener")
      .Static("AddMouseDown", [](GameObject* go, ScriptPointerHandler h) { return UIEventListener::AddMouseDown(go, FromScript(std::move(h))); })
      .Static("AddMouseUp", [](GameObject* go, ScriptPointerHandler h) { return UIEventListener::AddMouseUp(go, FromScript(std::move(h))); })
      .Static("AddClick", [](GameObject* go, ScriptPointerHandler h) { return UIEventListener::AddClick(go, FromScript(std::move(h))); })
      .Static("AddDoubleClick", [](GameObject* go, ScriptPointerHandler h) { return UIEventListener::AddDoubleClick(go, FromScript(std::move(h))); })
      .Static("AddLongClick", &UIEventListener::AddLongClick)
      .Static("AddFirstLongClick", &UIEventListener::AddFirstLongClick)
      .Static("AddEnter", [](GameObject* go, ScriptPointerHandler h) { return UIEventListener::AddEnter(go, FromScript(std::move(h))); })
      .Static("AddExit", [](GameObject* go, ScriptPointerHandler h) { return UIEventListener::AddExit(go, FromScript(std::move(h))); })
      .Static("Print", &UIEventListener::Print);
  for (const char* type : {"VoidDelegate", "ObjectDelegate", "FloatDelegate", "BoolDelegate", "IntDelegate",
                           "StringDelegate", "Vector2Delegate", "PointerDelegate"}) {
    BindDelegateType(L, type);
  }

  lua::Class<CClick, platform::UIBehaviour>(L, "CClick")
      .Method("AddClick", [](CClick& self, ScriptPointerHandler h) { self.AddClick(FromScript(std::move(h))); })
      .Method("AddDoubleClick", [](CClick& self, ScriptPointerHandler h) { self.AddDoubleClick(FromScript(std::move(h))); })
      .Method("AddLongClick", &CClick::AddLongClick)
      .Method("AddFirstLongClick", &CClick::AddFirstLongClick)
      .Method("AddMouseDown", [](CClick& self, ScriptPointerHandler h) { self.AddMouseDown(FromScript(std::move(h))); })
      .Method("AddMouseUp", [](CClick& self, ScriptPointerHandler h) { self.AddMouseUp(FromScript(std::move(h))); })
      .Field("clickSound", &CClick::clickSound);

  lua::Class<CEnterExit, platform::UIBehaviour>(L, "CEnterExit")
      .Method("AddEnter", [](CEnterExit& self, ScriptPointerHandler h) { self.AddEnter(FromScript(std::move(h))); })
      .Method("RemoveEnter", &CEnterExit::RemoveEnter)
      .Method("AddExit", [](CEnterExit& self, ScriptPointerHandler h) { self.AddExit(FromScript(std::move(h))); })
      .Method("RemoveExit", &CEnterExit::RemoveExit);

  lua::Class<CBoxCollider, platform::MaskableGraphic>(L, "CBoxCollider")
      .Method("AddClick", [](CBoxCollider& self, ScriptPointerHandler h) { self.AddClick(FromScript(std::move(h))); })
      .Method("RemoveClick", &CBoxCollider::RemoveClick)
      .Method("AddMouseDown", [](CBoxCollider& self, ScriptPointerHandler h) { self.AddMouseDown(FromScript(std::move(h))); })
      .Method("RemoveMouseDown", &CBoxCollider::RemoveMouseDown)
      .Method("AddMouseUp", [](CBoxCollider& self, ScriptPointerHandler h) { self.AddMouseUp(FromScript(std::move(h))); })
      .Method("RemoveMouseUp", &CBoxCollider::RemoveMouseUp)
      .Method("AddSelect", &CBoxCollider::AddSelect)
      .Method("RemoveSelect", &CBoxCollider::RemoveSelect);
}

}  // namespace kova::uikit
