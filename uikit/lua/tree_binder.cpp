/*
 * Registers the tree class for scripts as an extension of CCanvas, so the scrolling members bound
 * there also apply to a tree. Data and selection go through properties and methods of CTree, and
 * drag steps pass through ScriptPointerStep.
 */
#include "uikit/lua/tree_binder.h"

#include <memory>

#include "platform/lua.h"
#include "uikit/lua/script_pointer.h"
#include "uikit/tree/c_tree.h"

namespace kova {

namespace lua = platform::lua;

void BindTrees(lua_State* L) {
  // The item sizes and offsets have getters alone, so scripts read them but cannot assign them;
  // pad and renderPrefab are plain fields. DoSelect is overloaded, and the cast exposes the form
  // taking a Lua table. OnDrag is registered again although CCanvas binds one, so that the call
  // names CTree's own step. The three drag steps need an event record from the script: a nil one
  // raises before the tree is entered.
  lua::Class<CTree, CCanvas>(L, "CTree")
      .Property("DataProvider", &CTree::DataProvider, &CTree::SetDataProvider)
      .Property("LuaDataProvider", &CTree::LuaDataProvider, &CTree::SetLuaDataProvider)
      .Property("LuaItemRender", &CTree::LuaItemRender, &CTree::SetLuaItemRender)
      .Property("DataCount", &CTree::DataCount)
      .Method("GetItemData", &CTree::GetItemData)
      .Method("DataChanged", &CTree::DataChanged)
      .Property("ItemWidth", &CTree::ItemWidth)
      .Property("ItemHeight", &CTree::ItemHeight)
      .Property("ItemWidthOffset", &CTree::ItemWidthOffset)
      .Property("ItemHeightOffset", &CTree::ItemHeightOffset)
      .Property("ItemOffset", &CTree::ItemOffset)
      .Method("SetTreeBgPath", &CTree::SetTreeBgPath)
      .Property("SelectIndex", &CTree::SelectIndex, &CTree::SetSelectIndex)
      .Property("SelectList", &CTree::SelectList, &CTree::SetSelectList)
      .Method("IsSelected", &CTree::IsSelected)
      .Method("AppendSelect", &CTree::AppendSelect)
      .Method("DeSelect", &CTree::DeSelect)
      .Method("ClearSelect", &CTree::ClearSelect)
      .Method("SetRenderSelect", &CTree::SetRenderSelect)
      .Method("DoSelect", static_cast<void (CTree::*)(const platform::LuaTable&)>(&CTree::DoSelect))
      .Method("AddSelect", &CTree::AddSelect)
      .Method("RemoveSelect", &CTree::RemoveSelect)
      .Method("AddDeSelect", &CTree::AddDeSelect)
      .Method("RemoveDeSelect", &CTree::RemoveDeSelect)
      .Method("CallSelectFunc", &CTree::CallSelectFunc)
      .Method("GotoIndex", &CTree::GotoIndex)
      .Method("OnBeginDrag", ScriptPointerStep<CTree, &CTree::OnBeginDrag>())
      .Method("OnDrag", ScriptPointerStep<CTree, &CTree::OnDrag>())
      .Method("OnEndDrag", ScriptPointerStep<CTree, &CTree::OnEndDrag>())
      .Field("dragMode", &CTree::dragMode)
      .Field("dragThreshold", &CTree::dragThreshold)
      .Field("pad", &CTree::pad)
      .Field("renderPrefab", &CTree::renderPrefab)
      .Field("childTreeOffset", &CTree::childTreeOffset)
      .Field("autoFold", &CTree::autoFold)
      .Field("autoSelectChildFirstRender", &CTree::autoSelectChildFirstRender)
      .Field("level", &CTree::level)
      .Field("canDrag", &CTree::canDrag)
      .Field("parentTree", &CTree::parentTree)
      .Field("parentRender", &CTree::parentRender);
}

}  // namespace kova
