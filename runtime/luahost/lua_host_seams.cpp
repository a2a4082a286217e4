/*
 * Empties the shared slots one by one; a slot added to the struct needs its own line here.
 */
#include "runtime/luahost/lua_host_seams.h"

namespace kova {

void LuaHostSeams::Reset() {
  getScriptBundle = nullptr;
  disposeAllBundles = nullptr;
  batchLoadScripts = nullptr;
  setLossServerClock = nullptr;
  showLoadingProgress = nullptr;
  registerSdkCallback = nullptr;
  unregisterSdkCallback = nullptr;
  bindUpperLayers = nullptr;
}

}  // namespace kova
