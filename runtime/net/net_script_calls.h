// The two main-thread calls a heartbeat frame makes outside the socket: clearing the game
// entry's resume flag, then "Net.recieveHB" with the server time through the Lua host. The
// game entry and the Lua host fill these slots at start-up; an empty slot does nothing, as a
// call into the scripts does while no script client runs. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

namespace kova::Module::Net::KovaSocket {

struct NetScriptCalls {
  // KovaGame::homeResume = false.
  static std::function<void()>& ClearHomeResume();
  // LuaEngine::Instance()->DoNetRecieveHb(serverTime).
  static std::function<void(std::uint32_t serverTime)>& RecieveHb();

  // Any thread: queues both calls for the main thread, in this order.
  static void PostHeartbeat(std::uint32_t serverTime);
};

}  // namespace kova::Module::Net::KovaSocket
