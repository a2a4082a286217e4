/*
 * Registers the item render class for scripts on top of CSprite. Click handlers pass through
 * ScriptPointerSetter, which copies the event record for the script, while selection handlers are
 * bound directly.
 */
#include "uikit/lua/render_binder.h"

#include "platform/lua.h"
#include "uikit/lua/script_pointer.h"
#include "uikit/render/c_base_render.h"

namespace kova {

namespace lua = platform::lua;

void BindRenders(lua_State* L) {
  // The lambda for RemoveLogicClick accepts a value and ignores it, so whatever handler a script
  // names, the call is the same. SetDefultLabel is overloaded, and the casts choose: assigning the
  // DefultLabel property takes the string form, calling the method takes the Value form.
  lua::Class<CBaseRender, CSprite>(L, "CBaseRender")
      .Property("Select", &CBaseRender::Select, &CBaseRender::SetSelect)
      .Method("AddSelect", &CBaseRender::AddSelect)
      .Method("RemoveSelect", &CBaseRender::RemoveSelect)
      .Method("AddClick", ScriptPointerSetter<CBaseRender, &CBaseRender::AddClick>())
      .Method("RemoveClick", &CBaseRender::RemoveClick)
      .Method("AddLogicClick", ScriptPointerSetter<CBaseRender, &CBaseRender::AddLogicClick>())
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
