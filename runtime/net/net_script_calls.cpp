#include "runtime/net/net_script_calls.h"

#include "foundation/loop_manager.h"
#include "runtime/luahost/lua_engine.h"

namespace kova::Module::Net::KovaSocket {

std::function<void()>& NetScriptCalls::ClearHomeResume() {
  static std::function<void()> slot;
  return slot;
}

void NetScriptCalls::PostHeartbeat(std::uint32_t serverTime) {
  LoopManager::RunOnMainThread([serverTime] {
    if (const auto& clear = ClearHomeResume()) clear();
    LuaEngine::Instance()->DoNetRecieveHb(serverTime);
  });
}

}  // namespace kova::Module::Net::KovaSocket
