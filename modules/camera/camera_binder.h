// Binds the map camera CameraModule (reached through "C_CameraModule"), its layer modes and the
// shake records the scripts fill, and the 3D and 2D hit records its casts return.
#pragma once

struct lua_State;

namespace kova {

void BindCamera(lua_State* L);

}  // namespace kova
