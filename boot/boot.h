// The umbrella header of boot and update, and its registration step: RegisterTypes adds the
// layer's components and records to the type registry. The host and the test mains call every
// layer's RegisterTypes once at start-up, in layer order, on the main thread.
#pragma once

struct lua_State;

namespace kova::boot {

void RegisterTypes();
// Binds the layer's script-facing classes into a state, after the layers below it.
void BindLua(lua_State* L);
// Fills the foundation's boot services with this layer's alert (SystemAlert) and SDK text query
// (SDKInterface::GetString). Main's wake does it; tests without a Main call it themselves.
void InstallServices();

}  // namespace kova::boot
