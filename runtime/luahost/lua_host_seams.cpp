#include "runtime/luahost/lua_host_seams.h"

namespace kova {

namespace {
std::vector<std::function<void(lua_State*)>>& UpperBinders() {
  static std::vector<std::function<void(lua_State*)>> binders;
  return binders;
}
}  // namespace

void LuaHostSeams::AddUpperBinder(std::function<void(lua_State*)> bind) {
  if (bind) UpperBinders().push_back(std::move(bind));
}

const std::vector<std::function<void(lua_State*)>>& LuaHostSeams::upperBinders() { return UpperBinders(); }

void LuaHostSeams::Reset() {
  getScriptBundle = nullptr;
  disposeAllBundles = nullptr;
  batchLoadScripts = nullptr;
  setLossServerClock = nullptr;
  showLoadingProgress = nullptr;
  registerSdkCallback = nullptr;
  unregisterSdkCallback = nullptr;
  UpperBinders().clear();
}

}  // namespace kova
