/*
 * Publishes the list controls and their enumerations to a Lua state. CList carries the shared
 * data, selection, scrolling and drag interface; CLoopList is registered after it with CList as
 * its base and adds only what the ring needs. CListDymatic stands apart as a plain Behaviour.
 */
#include "uikit/lua/list_binder.h"

#include <memory>

#include "platform/lua.h"
#include "uikit/lua/script_pointer.h"
#include "uikit/list/c_list.h"
#include "uikit/loop/c_list_dymatic.h"
#include "uikit/loop/c_loop_list.h"

namespace kova {

namespace lua = platform::lua;

void BindLists(lua_State* L) {
  // SelectList and LuaSelectList share one getter and differ only in the setter, so reading either
  // gives the same list. DataProvider and LuaDataProvider, by contrast, each have their own getter
  // and setter. The item sizes, offsets, DataCount and LuaItemRenders are read-only. The three
  // drag steps go through the pointer adapter.
  lua::Class<CList, CCanvas>(L, "CList")
      .Property("ItemWidth", &CList::ItemWidth)
      .Property("ItemHeight", &CList::ItemHeight)
      .Property("ItemWidthOffset", &CList::ItemWidthOffset)
      .Property("ItemHeightOffset", &CList::ItemHeightOffset)
      .Property("ItemOffset", &CList::ItemOffset)
      .Property("DataCount", &CList::DataCount)
      .Method("GetItemData", &CList::GetItemData)
      .Property("DataProvider", &CList::DataProvider, &CList::SetDataProvider)
      .Property("LuaDataProvider", &CList::LuaDataProvider, &CList::SetLuaDataProvider)
      .Method("AppendData", &CList::AppendData)
      .Method("AppendDataList", &CList::AppendDataList)
      .Method("DataChanged", &CList::DataChanged)
      .Property("LuaItemRender", &CList::LuaItemRender, &CList::SetLuaItemRender)
      .Property("LuaItemRenderOption", &CList::LuaItemRenderOption, &CList::SetLuaItemRenderOption)
      .Property("RenderPrefabPath", &CList::RenderPrefabPath, &CList::SetRenderPrefabPath)
      .Property("LuaItemRenders", &CList::LuaItemRenders)
      .Method("getStartIndex", &CList::getStartIndex)
      .Method("AddDraw", &CList::AddDraw)
      .Method("RemoveDraw", &CList::RemoveDraw)
      .Method("ItemTweenIn", &CList::ItemTweenIn)
      .Method("ItemTweenOut", &CList::ItemTweenOut)
      .Method("GotoIndex", &CList::GotoIndex)
      .Method("MoveStep", &CList::MoveStep)
      .Method("ClampIndex", &CList::ClampIndex)
      .Property("SelectIndex", &CList::SelectIndex, &CList::SetSelectIndex)
      .Property("SelectList", &CList::SelectList, &CList::SetSelectList)
      .Property("LuaSelectList", &CList::SelectList, &CList::SetLuaSelectList)
      .Method("IsSelected", &CList::IsSelected)
      .Method("AppendSelect", &CList::AppendSelect)
      .Method("DeSelect", &CList::DeSelect)
      .Method("ClearSelect", &CList::ClearSelect)
      .Method("SetRenderSelect", &CList::SetRenderSelect)
      .Method("AddSelect", &CList::AddSelect)
      .Method("RemoveSelect", &CList::RemoveSelect)
      .Method("AddDeSelect", &CList::AddDeSelect)
      .Method("RemoveDeSelect", &CList::RemoveDeSelect)
      .Method("AddDataRequest", &CList::AddDataRequest)
      .Method("RemoveDataRequest", &CList::RemoveDataRequest)
      .Method("AddAdhere", &CList::AddAdhere)
      .Method("RemoveAdhere", &CList::RemoveAdhere)
      .Method("OnBeginDrag", ScriptPointerStep<CList, &CList::OnBeginDrag>())
      .Method("OnDrag", ScriptPointerStep<CList, &CList::OnDrag>())
      .Method("OnEndDrag", ScriptPointerStep<CList, &CList::OnEndDrag>())
      .Field("columns", &CList::columns)
      .Field("columnsRatio", &CList::columnsRatio)
      .Field("pad", &CList::pad)
      .Field("leftTop", &CList::leftTop)
      .Field("rightBottom", &CList::rightBottom)
      .Field("itemScale", &CList::itemScale)
      .Field("dataCountLimit", &CList::dataCountLimit)
      .Field("maxSelectNum", &CList::maxSelectNum)
      .Field("canReselect1", &CList::canReselect1)
      .Field("autoCenter", &CList::autoCenter)
      .Field("dragMode", &CList::dragMode)
      .Field("dragThreshold", &CList::dragThreshold)
      .Field("renderPrefab", &CList::renderPrefab)
      .Field("managerRenderSelect", &CList::managerRenderSelect)
      .Field("needSelectItem", &CList::needSelectItem)
      .Field("reuseItem", &CList::reuseItem)
      .Field("minBarSize", &CList::minBarSize)
      .Field("scrollSound", &CList::scrollSound);
  // These values belong to lists only; CDrag.DragMode is another enumeration with other names.
  lua::Enum<CList::DragMode>(L, "CList.DragMode",
                             {{"Follow", CList::DragMode::Follow},
                              {"Adhere", CList::DragMode::Adhere},
                              {"FollowAndAdhere", CList::DragMode::FollowAndAdhere}});
  // DrawCount is computed on each read as the smaller of DataCount and maxShowNum + 2: with
  // maxShowNum 5, 20 items give 7 and 4 items give 4. AddChange holds a single handler, so a
  // second call replaces the first, and RemoveChange clears it without an argument. OnEndDrag is
  // registered again for the override in CLoopList; it takes a PointerEventData reference, hence
  // the adapter. CenterIndex reads -1 until a centre has been determined.
  lua::Class<CLoopList, CList>(L, "CLoopList")
      .Property("CenterIndex", &CLoopList::CenterIndex, &CLoopList::SetCenterIndex)
      .Property("DrawCount", &CLoopList::DrawCount)
      .Property("GapPos", &CLoopList::GapPos)
      .Method("AddChange", &CLoopList::AddChange)
      .Method("RemoveChange", &CLoopList::RemoveChange)
      .Method("OnEndDrag", ScriptPointerStep<CLoopList, &CLoopList::OnEndDrag>())
      .Field("mode", &CLoopList::mode)
      .Field("lerpScale", &CLoopList::lerpScale);
  // Horizontal is the default of the mode field; the choice decides whether x or y is the ring's
  // axis.
  lua::Enum<CLoopList::Mode>(L, "CLoopList.Mode",
                             {{"Horizontal", CLoopList::Mode::Horizontal}, {"Vertical", CLoopList::Mode::Vertical}});
  // Does not inherit from CList, so none of the list members above are available on it.
  lua::Class<CListDymatic, platform::Behaviour>(L, "CListDymatic")
      .Method("UpdateDrawOnce", &CListDymatic::UpdateDrawOnce)
      .Field("needUpdate", &CListDymatic::needUpdate)
      .Field("isVertical", &CListDymatic::isVertical);
}

}  // namespace kova
