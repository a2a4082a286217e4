// The value controls' bindings (BindValueControls): CProgressBar, CSlider, CScrollBar,
// CNumStepper and CTextInput. The marquee works by itself and is not bound.
#pragma once

#include <lua.hpp>

namespace kova {

void BindValueControls(lua_State* L);

}  // namespace kova
