/*
 * Hands the ring carousel to Lua as one class and one nested enumeration. Scripts supply data and
 * a render class through properties, install handlers, and turn the ring through methods. The
 * pointer-driven steps are reachable as well, so a script can forward events to the carousel.
 */
#include "uikit/lua/hoop_binder.h"

#include "platform/lua.h"
#include "uikit/hoop/c_hoop.h"
#include "uikit/lua/script_pointer.h"

namespace kova {

namespace lua = platform::lua;

void BindHoops(lua_State* L) {
  // Five methods go through the ScriptPointerStep adapter: EndDrag, OnRenderClick, OnBeginDrag,
  // OnDrag and OnEndDrag. EndDrag and OnEndDrag are distinct entries, so one must not replace the
  // other. ItemWidth and ItemHeight have no setter. Handlers are dropped with ClearSelect and
  // ClearOnCenterChange, not with a Remove method as on most controls.
  lua::Class<CHoop, platform::UIBehaviour>(L, "CHoop")
      .Property("DataProvider", &CHoop::DataProvider, &CHoop::SetDataProvider)
      .Property("LuaDataProvider", &CHoop::LuaDataProvider, &CHoop::SetLuaDataProvider)
      .Property("LuaItemRender", &CHoop::LuaItemRender, &CHoop::SetLuaItemRender)
      .Property("LuaItemRenderOption", &CHoop::LuaItemRenderOption, &CHoop::SetLuaItemRenderOption)
      .Property("ItemWidth", &CHoop::ItemWidth)
      .Property("ItemHeight", &CHoop::ItemHeight)
      .Method("AddOnCenter", &CHoop::AddOnCenter)
      .Method("AddSelect", &CHoop::AddSelect)
      .Method("ClearSelect", &CHoop::ClearSelect)
      .Method("AddOnCenterChange", &CHoop::AddOnCenterChange)
      .Method("ClearOnCenterChange", &CHoop::ClearOnCenterChange)
      .Method("GotoIndex", &CHoop::GotoIndex)
      .Method("GotoLast", &CHoop::GotoLast)
      .Method("GotoNext", &CHoop::GotoNext)
      .Method("Rotate", &CHoop::Rotate)
      .Method("InitItemRender", &CHoop::InitItemRender)
      .Method("EndDrag", ScriptPointerStep<CHoop, &CHoop::EndDrag>())
      .Method("OnRenderClick", ScriptPointerStep<CHoop, &CHoop::OnRenderClick>())
      .Method("AddChild", &CHoop::AddChild)
      .Method("OnBeginDrag", ScriptPointerStep<CHoop, &CHoop::OnBeginDrag>())
      .Method("OnDrag", ScriptPointerStep<CHoop, &CHoop::OnDrag>())
      .Method("OnEndDrag", ScriptPointerStep<CHoop, &CHoop::OnEndDrag>())
      .Field("is3D", &CHoop::is3D)
      .Field("rotationX", &CHoop::rotationX)
      .Field("itemRenderPrefab", &CHoop::itemRenderPrefab)
      .Field("radius", &CHoop::radius)
      .Field("offsetAngle", &CHoop::offsetAngle)
      .Field("dragSpeed", &CHoop::dragSpeed)
      .Field("minScale", &CHoop::minScale)
      .Field("minAlpha", &CHoop::minAlpha)
      .Field("maxShowNum", &CHoop::maxShowNum)
      .Field("hoopMode", &CHoop::hoopMode)
      .Field("content", &CHoop::content)
      .Field("backSpeed", &CHoop::backSpeed);
  // Registered under the class name, so scripts write CHoop.HoopMode.FreeDrag.
  lua::Enum<CHoop::HoopMode>(L, "CHoop.HoopMode",
                             {{"FixCenter", CHoop::HoopMode::FixCenter}, {"FreeDrag", CHoop::HoopMode::FreeDrag}});
}

}  // namespace kova
