// Binds the script utility classes: GLogUtil, Rig2DUtil (with the skeleton component and its state), ComponentUtil, WebViewUtil and the edge-insets value.
#pragma once

struct lua_State;

namespace kova {

void BindUtils(lua_State* L);

}  // namespace kova
