// Binds the script-facing small components: CTileMesh, CGuideClick, ChangeColor,
// UIGaussianBlur and VideoCallback.
#pragma once

struct lua_State;

namespace kova {

void BindComponents(lua_State* L);

}  // namespace kova
