// The scripts' view of the UI root: the global table "UIRoot" with its writable statics (root,
// rootTransform, rootCamera, offset), its read-only properties and constants. Bind on the main
// thread, before scripts run.
#pragma once

struct lua_State;

namespace kova {

void BindUIRoot(lua_State* L);

}  // namespace kova
