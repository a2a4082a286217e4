#include "runtime/net/net_script_calls.h"

#include "foundation/loop_manager.h"

namespace kova::Module::Net::KovaSocket {

std::function<void()>& NetScriptCalls::ClearHomeResume() {
  static std::function<void()> slot;
  return slot;
}

std::function<void(std::uint32_t)>& NetScriptCalls::RecieveHb() {
  static std::function<void(std::uint32_t)> slot;
  return slot;
}

void NetScriptCalls::PostHeartbeat(std::uint32_t serverTime) {
  LoopManager::RunOnMainThread([serverTime] {
    if (const auto& clear = ClearHomeResume()) clear();
    if (const auto& recieve = RecieveHb()) recieve(serverTime);
  });
}

}  // namespace kova::Module::Net::KovaSocket
