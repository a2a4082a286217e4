// The asset pipeline and cache for the scripts: AssetLoader, MassLoader, ResPool, AssetVO,
// ShaderMgr, AssetRecordManager and the enumerations ResType and LoadType, with Priority's
// levels. Run by the runtime layer's BindLua, on the main thread.
#pragma once

#include <lua.hpp>

namespace kova {

void BindAssets(lua_State* L);
// RemoteDown, which the Lua host publishes as C_RemoteDown (remote_down_binder.cpp).
void BindRemoteDown(lua_State* L);

}  // namespace kova
