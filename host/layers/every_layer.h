// Every layer's registration and binding steps in layer order, for the host programs (kova-client,
// kova-lua, kova-pack) and the benchmarks that start the whole client. Main thread, at start-up.
#pragma once

struct lua_State;

namespace kova::host {

// Each layer's RegisterTypes(), platform first; once per process.
void RegisterEveryLayer();
// Each layer's BindLua(L), platform first.
void BindEveryLayer(lua_State* L);

}  // namespace kova::host
