#include "uikit/lua/render_binder.h"

#include <memory>
#include <utility>

#include "platform/lua.h"
#include "uikit/render/c_base_render.h"

namespace kova {
namespace {

namespace lua = platform::lua;
using platform::PointerEventData;

// The event system reuses its record, so a script handler gets a copy it may keep.
template <void (CBaseRender::*Set)(UIEventListener::PointerDelegate)>
auto ScriptPointerSetter() {
  return [](CBaseRender& self, std::function<void(std::shared_ptr<PointerEventData>)> handler) {
    if (!handler) return (self.*Set)(nullptr);
    (self.*Set)([handler = std::move(handler)](PointerEventData& e) { handler(std::make_shared<PointerEventData>(e)); });
  };
}

}  // namespace

void BindRenders(lua_State* L) {
  lua::Class<CBaseRender, CSprite>(L, "CBaseRender")
      .Property("Select", &CBaseRender::Select, &CBaseRender::SetSelect)
      .Method("AddSelect", &CBaseRender::AddSelect)
      .Method("RemoveSelect", &CBaseRender::RemoveSelect)
      .Method("AddClick", ScriptPointerSetter<&CBaseRender::AddClick>())
      .Method("RemoveClick", &CBaseRender::RemoveClick)
      .Method("AddLogicClick", ScriptPointerSetter<&CBaseRender::AddLogicClick>())
      .Method("RemoveLogicClick", [](CBaseRender& self, const platform::Value&) { self.RemoveLogicClick(); })
      .Method("SetCurrentLogicClickIsValid", &CBaseRender::SetCurrentLogicClickIsValid)
      .Property("DefultLabel", &CBaseRender::DefultLabel,
                static_cast<void (CBaseRender::*)(const std::string&)>(&CBaseRender::SetDefultLabel))
      .Method("SetDefultLabel", static_cast<void (CBaseRender::*)(const platform::Value&)>(&CBaseRender::SetDefultLabel))
      .Field("Index", &CBaseRender::Index)
      .Field("IsChange", &CBaseRender::IsChange)
      .Property("Sound", &CBaseRender::Sound, &CBaseRender::SetSound);
}

}  // namespace kova
