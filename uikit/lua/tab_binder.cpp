/*
 * Registers the tab controls for scripts. CToggleGroup holds the shared selection and toggle
 * operations, and CTabGroup extends it with badge and label calls. CTabBar is bound as a kind of
 * CCheckBox, and CTabNavigation stands apart as a Behaviour that ties tabs to views given as Lua
 * tables. Its BindMode values are registered last under the navigation's name.
 */
#include "uikit/lua/tab_binder.h"

#include "platform/lua.h"
#include "uikit/tabs/c_tab_bar.h"
#include "uikit/tabs/c_tab_group.h"
#include "uikit/tabs/c_tab_navigation.h"
#include "uikit/tabs/c_toggle_group.h"

namespace kova {

namespace lua = platform::lua;
using platform::Toggle;

void BindTabs(lua_State* L) {
  // Add's three forms differ in argument count: Add(), Add(2) and Add(2, "x") each match one, and
  // each returns the Toggle to the script. Remove's two forms both take one argument and are told
  // apart by its type, an integer or a Toggle. Assigning SelectIndex or TabSound runs the setter,
  // while columns, pad and the other fields are written directly.
  lua::Class<CToggleGroup, platform::UIBehaviour>(L, "CToggleGroup")
      .Property("SelectIndex", &CToggleGroup::SelectIndex, &CToggleGroup::SetSelectIndex)
      .Property("TabSound", &CToggleGroup::TabSound, &CToggleGroup::SetTabSound)
      .Method("Get", &CToggleGroup::Get)
      .Method("SetSelect", &CToggleGroup::SetSelect)
      .Method("AddSelect", &CToggleGroup::AddSelect)
      .Method("RemoveSelect", &CToggleGroup::RemoveSelect)
      .Method("AddDoubleSelect", &CToggleGroup::AddDoubleSelect)
      .Method("RemoveDoubleSelect", &CToggleGroup::RemoveDoubleSelect)
      .Method("Add", static_cast<Toggle* (CToggleGroup::*)()>(&CToggleGroup::Add))
      .Method("Add", static_cast<Toggle* (CToggleGroup::*)(std::int32_t)>(&CToggleGroup::Add))
      .Method("Add", static_cast<Toggle* (CToggleGroup::*)(std::int32_t, const std::string&)>(&CToggleGroup::Add))
      .Method("SetLabel", &CToggleGroup::SetLabel)
      .Method("Remove", static_cast<void (CToggleGroup::*)(std::int32_t)>(&CToggleGroup::Remove))
      .Method("Remove", static_cast<void (CToggleGroup::*)(Toggle*)>(&CToggleGroup::Remove))
      .Method("RemoveAll", &CToggleGroup::RemoveAll)
      .Method("SetVisible", &CToggleGroup::SetVisible)
      .Method("Reposition", &CToggleGroup::Reposition)
      .Field("columns", &CToggleGroup::columns)
      .Field("pad", &CToggleGroup::pad)
      .Field("toggleRender", &CToggleGroup::toggleRender)
      .Field("toggleList", &CToggleGroup::toggleList)
      .Field("autoLayout", &CToggleGroup::autoLayout);

  // Selection, Add and Remove come from CToggleGroup, named here as the base, so a change to those
  // bindings also affects CTabGroup.
  lua::Class<CTabGroup, CToggleGroup>(L, "CTabGroup")
      .Method("ShowRedTip", &CTabGroup::ShowRedTip)
      .Method("SetTabBarLabel", &CTabGroup::SetTabBarLabel)
      .Method("SetTabBarLabelList", &CTabGroup::SetTabBarLabelList);

  // The strings are the keys scripts use, and they follow the members' spelling, as in
  // normaltTipPos and nomalLabelColor. Renaming a C++ member does not rename its key; changing the
  // key breaks scripts that use it.
  lua::Class<CTabBar, CCheckBox>(L, "CTabBar")
      .Method("SetTabBarLabel", &CTabBar::SetTabBarLabel)
      .Method("ShowRedTip", &CTabBar::ShowRedTip)
      .Method("SetSelect", &CTabBar::SetSelect)
      .Property("OpenButtonEffect", &CTabBar::OpenButtonEffect, &CTabBar::SetOpenButtonEffect)
      .Field("redTip", &CTabBar::redTip)
      .Field("normalLabelPos", &CTabBar::normalLabelPos)
      .Field("selectLabelPos", &CTabBar::selectLabelPos)
      .Field("normaltTipPos", &CTabBar::normaltTipPos)
      .Field("selectTipPos", &CTabBar::selectTipPos)
      .Field("nomalLabelColor", &CTabBar::nomalLabelColor)
      .Field("selectLabelColor", &CTabBar::selectLabelColor)
      .Field("checkMarkObject", &CTabBar::checkMarkObject);

  using ViewTable = const platform::LuaTable&;
  // The cast picks the AddView form that takes a Lua table. The braces supply its last argument
  // when a script leaves it out, so AddView(view, "a") runs as AddView(view, "a", -1). SelectIndex
  // is assigned through SetSelectIndex, whereas mode, tabBars and the prefab fields are plain
  // writes that run no method of the class.
  lua::Class<CTabNavigation, platform::Behaviour>(L, "CTabNavigation")
      .Method("AddView", static_cast<void (CTabNavigation::*)(ViewTable, const std::string&, std::int32_t)>(
                             &CTabNavigation::AddView),
              {platform::Value(-1)})
      .Method("AddTabAndView", &CTabNavigation::AddTabAndView)
      .Method("SetSelect", &CTabNavigation::SetSelect)
      .Property("SelectIndex", &CTabNavigation::SelectIndex, &CTabNavigation::SetSelectIndex)
      .Method("AddSelect", &CTabNavigation::AddSelect)
      .Method("RemoveSelect", &CTabNavigation::RemoveSelect)
      .Method("AddPreSelect", &CTabNavigation::AddPreSelect)
      .Method("AddDoubleSelect", &CTabNavigation::AddDoubleSelect)
      .Method("RemoveDoubleSelect", &CTabNavigation::RemoveDoubleSelect)
      .Method("SetTabBarLabel", &CTabNavigation::SetTabBarLabel)
      .Method("SetTabBarLabelList", &CTabNavigation::SetTabBarLabelList)
      .Method("SetVisible", &CTabNavigation::SetVisible)
      .Method("SetTabBarsVisible", &CTabNavigation::SetTabBarsVisible)
      .Method("SetData", &CTabNavigation::SetData)
      .Method("ShowRedTip", &CTabNavigation::ShowRedTip)
      .Method("ShieldTab", &CTabNavigation::ShieldTab)
      .Method("Refresh", &CTabNavigation::Refresh)
      .Method("CheckShield", &CTabNavigation::CheckShield)
      .Method("CheckOpen", &CTabNavigation::CheckOpen)
      .Method("OnSelect", &CTabNavigation::OnSelect)
      .Property("SelfTransform", &CTabNavigation::SelfTransform)
      .Field("mode", &CTabNavigation::mode)
      .Field("tabBars", &CTabNavigation::tabBars)
      .Field("prefabList", &CTabNavigation::prefabList)
      .Field("shieldMaskPrefab", &CTabNavigation::shieldMaskPrefab)
      .Field("shieldMaskPos", &CTabNavigation::shieldMaskPos);
  // BindMode is nested in the class on the C++ side too, so the script name mirrors the C++ one. A
  // new mode has to be added to this list before scripts can name it.
  lua::Enum<CTabNavigation::BindMode>(L, "CTabNavigation.BindMode",
                                      {{"Directly", CTabNavigation::BindMode::Directly},
                                       {"ByLoad", CTabNavigation::BindMode::ByLoad}});
}

}  // namespace kova
