// GameSendLose for the scripts: its reports, the step table (a copy of the script's table), the
// server clock sources (added with a handle, removed by it) and GetSTD. The record's optional
// JSON object crosses as a table.
#include "boot/lua/binders.h"
#include "boot/report/game_send_lose.h"
#include "platform/lua.h"
#include "platform/lua/json_stack.h"

namespace kova::boot::lua {

namespace binding = platform::lua;

void BindGameSendLose(lua_State* L) {
  platform::DeclareClass<GameSendLose>("GameSendLose");
  binding::Class<GameSendLose>(L, "GameSendLose")
      .Static("SendLose", &GameSendLose::SendLose)
      .Static("SendDeviceLog", &GameSendLose::SendDeviceLog)
      .Static("SendHttpLog", &GameSendLose::SendHttpLog)
      .Static("SendSdkLog", &GameSendLose::SendSdkLog)
      .Static("SetSendLoseDic", &GameSendLose::SetSendLoseDicCopy)
      .Static("AddgetServerTime", &GameSendLose::AddgetServerTime)
      .Static("RemovegetServerTime", &GameSendLose::RemovegetServerTime)
      .Static("GetSTD", &GameSendLose::GetSTD);
}

}  // namespace kova::boot::lua
