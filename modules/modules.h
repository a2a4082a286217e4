// The umbrella header of the presentation modules, and its registration step: RegisterTypes adds the
// layer's components and records to the type registry. The host and the test mains call every
// layer's RegisterTypes once at start-up, in layer order, on the main thread.
#pragma once

#include "modules/tween/tween_generate.h"

struct lua_State;

namespace kova::modules {

void RegisterTypes();
// Binds the layer's script-facing classes into a state, after the layers below it.
void BindLua(lua_State* L);

}  // namespace kova::modules
