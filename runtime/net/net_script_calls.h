// The main-thread calls a heartbeat frame makes outside the socket: the game entry's resume
// flag cleared (KovaGame::homeResume), then "Net.recieveHB" with the server time through
// LuaEngine. Posted from any thread.
#pragma once

#include <cstdint>

namespace kova::Module::Net::KovaSocket {

struct NetScriptCalls {
  // Any thread: queues both for the main thread, in this order.
  static void PostHeartbeat(std::uint32_t serverTime);
};

}  // namespace kova::Module::Net::KovaSocket
