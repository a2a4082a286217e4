#include "platform/reflection.h"
#include "runtime/luahost/lua_engine_client.h"
#include "runtime/runtime.h"

namespace kova::runtime {

void RegisterTypes() {
  constexpr const char* kGroup = "LuaHost";
  // The Lua host's component (on the object "LuaEngineClient").
  platform::Types::Register<LuaEngineClient, platform::Behaviour>("LuaHost.LuaEngineClient", kGroup);
}

}  // namespace kova::runtime
