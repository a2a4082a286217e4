// RemoteDown for the scripts: every script-facing operation of the on-demand bundles' manager,
// which the Lua host also publishes as C_RemoteDown; `Instance` reaches the same object.
#include "platform/lua.h"
#include "runtime/assets/assets_binder.h"
#include "runtime/assets/remote_down.h"

namespace kova {

namespace binding = platform::lua;

// The quoted names are what scripts call, so changing one, even its spelling, breaks its callers.
// AgreeDown is registered as a property with a getter and a setter, while the state queries are
// methods and have to be called. The callback setters each fill a single slot, so a second
// registration replaces the first. The slot behind AddOnceDownCompletFun is also the one
// RemoteLoad::InitRemoteReload sets, so whichever registers last receives the arrivals.
// InitRemoteDown reads the configuration and comes before the remote queries, which answer false
// until then.
void BindRemoteDown(lua_State* L) {
  platform::DeclareClass<RemoteDown>("RemoteDown");
  binding::Class<RemoteDown>(L, "RemoteDown")
      .StaticProperty("Instance", [] { return RemoteDown::Instance(); })
      .Method("InitRemoteDown", &RemoteDown::InitRemoteDown)
      .Method("IsRemote", &RemoteDown::IsRemote)
      .Method("IsNeedRemote", &RemoteDown::IsNeedRemote)
      .Method("CheckNeedRemote", &RemoteDown::CheckNeedRemote)
      .Method("IsExists", &RemoteDown::IsExists)
      .Method("GetAbFilePath", &RemoteDown::GetAbFilePath)
      .Method("GetRemoteUrl", &RemoteDown::GetRemoteUrl)
      .Method("FirstDown", &RemoteDown::FirstDown)
      .Method("StartDown", &RemoteDown::StartDown)
      .Method("RestartDown", &RemoteDown::RestartDown)
      .Method("PauseDown", &RemoteDown::PauseDown)
      .Method("IsPause", &RemoteDown::IsPause)
      .Method("IsFinish", &RemoteDown::IsFinish)
      .Method("GetRate", &RemoteDown::GetRate)
      .Method("GetDownTotalSize", &RemoteDown::GetDownTotalSize)
      .Method("IsWiFi", &RemoteDown::IsWiFi)
      .Method("IsDataNetWork", &RemoteDown::IsDataNetWork)
      .Method("IsNeedTips", &RemoteDown::IsNeedTips)
      .Method("IsNetReachable", &RemoteDown::IsNetReachable)
      .Property("AgreeDown", &RemoteDown::AgreeDown, &RemoteDown::SetAgreeDown)
      .Method("AddProcessFun", &RemoteDown::AddProcessFun)
      .Method("AddDownCompletFun", &RemoteDown::AddDownCompletFun)
      .Method("AddOnceDownCompletFun", &RemoteDown::AddOnceDownCompletFun)
      .Method("AddOnceDownFail", &RemoteDown::AddOnceDownFail)
      .Method("AddDownErrorFun", &RemoteDown::AddDownErrorFun);
}

}  // namespace kova
