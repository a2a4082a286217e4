// The main-thread calls a heartbeat frame makes outside the socket: clearing the game entry's
// resume flag (a slot the game entry fills at start-up; empty, it does nothing), then
// "Net.recieveHB" with the server time through LuaEngine. Posted from any thread.
#pragma once

#include <cstdint>
#include <functional>

namespace kova::Module::Net::KovaSocket {

struct NetScriptCalls {
  // KovaGame::homeResume = false. Main thread.
  static std::function<void()>& ClearHomeResume();

  // Any thread: queues the flag's clearing, then LuaEngine::DoNetRecieveHb(serverTime), for
  // the main thread.
  static void PostHeartbeat(std::uint32_t serverTime);
};

}  // namespace kova::Module::Net::KovaSocket
