/*
 * Registers the native bindings of the runtime's parts in one Lua state, for the script client's
 * Bind step.
 */
#include "runtime/assets/assets_binder.h"
#include "runtime/entry/entry_binder.h"
#include "runtime/luahost/luahost_binder.h"
#include "runtime/net/net_binders.h"
#include "runtime/runtime.h"

namespace kova::runtime {

void BindLua(lua_State* L) {
  BindLuaHost(L);
  BindAssets(L);
  BindRemoteDown(L);
  BindEntry(L);
  net::BindNet(L);
}

}  // namespace kova::runtime
