// The scripts' view of the UI utilities: the global tables "KovaUIUtil", "MathUtil" and
// "StringUtil" with their static operations. Bind on the main thread, before scripts run.
#pragma once

struct lua_State;

namespace kova {

void BindUIUtil(lua_State* L);

}  // namespace kova
