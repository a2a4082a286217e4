// The tab bindings (BindTabs): CToggleGroup's selection, handlers and toggles, CTabGroup's badge
// and label operations, CTabBar's look and CTabNavigation's pages, selection and shields.
#pragma once

#include <lua.hpp>

namespace kova {

void BindTabs(lua_State* L);

}  // namespace kova
