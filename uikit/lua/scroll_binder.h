// The scroll containers' bindings (BindScrollViews): CContainer's size, children and content
// handlers, CCanvas's edge tests, scrolls (a missing callback is none), handlers and the
// authored easing fields. The bounds box stays on the C++ side (the
// scripts have no box type).
#pragma once

#include <lua.hpp>

namespace kova {

void BindScrollViews(lua_State* L);

}  // namespace kova
