/*
 * Queues a heartbeat's two effects as one main-thread task, so no other queued task comes between
 * clearing the flag and the script call.
 */
#include "runtime/net/net_script_calls.h"

#include "foundation/loop_manager.h"
#include "runtime/entry/kova_game.h"
#include "runtime/luahost/lua_engine.h"

namespace kova::Module::Net::KovaSocket {

void NetScriptCalls::PostHeartbeat(std::uint32_t serverTime) {
  LoopManager::RunOnMainThread([serverTime] {
    KovaGame::SethomeResume(false);
    LuaEngine::Instance()->DoNetRecieveHb(serverTime);
  });
}

}  // namespace kova::Module::Net::KovaSocket
