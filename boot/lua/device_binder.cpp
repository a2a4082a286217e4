// Device data for the scripts: PlatFormInfo's static operations on the class table
// "PlatFormInfo"; a shipped image comes back as a byte array, or nil.
#include <memory>

#include "boot/device/plat_form_info.h"
#include "boot/lua/binders.h"
#include "platform/core/bytes.h"
#include "platform/lua.h"

namespace kova::boot::lua {

namespace binding = platform::lua;

// Each quoted name is what scripts call, so it has to stay when a C++ function is renamed. The
// functions are bound directly and behave as they do for C++ callers: a size of 0 or an empty text
// can stand for a failed Java call, and GetBatteryLevel and GetImage handle an unreachable bridge
// themselves. OpenUrl and OutOpenAppWithId are registered although they do nothing, so a script
// may call them without effect.
void BindDevice(lua_State* L) {
  platform::DeclareClass<PlatFormInfo>("PlatFormInfo");
  binding::Class<PlatFormInfo>(L, "PlatFormInfo")
      .Static("IniPlatInfo", &PlatFormInfo::IniPlatInfo)
      .Static("InitInfo", &PlatFormInfo::InitInfo)
      .Static("GetIdfa", &PlatFormInfo::GetIdfa)
      .Static("GetAvailableInternalMemorySize", &PlatFormInfo::GetAvailableInternalMemorySize)
      .Static("GetTotalInternalMemorySize", &PlatFormInfo::GetTotalInternalMemorySize)
      .Static("GetAvailableExternalMemorySize", &PlatFormInfo::GetAvailableExternalMemorySize)
      .Static("GetTotalMemorySize", &PlatFormInfo::GetTotalMemorySize)
      .Static("GetAvailableMemory", &PlatFormInfo::GetAvailableMemory)
      .Static("GetImage", &PlatFormInfo::GetImage)
      .Static("GetJavaTexture2D", &PlatFormInfo::GetJavaTexture2D)
      .Static("GetBatteryLevel", &PlatFormInfo::GetBatteryLevel)
      .Static("CopyStrToCliy", &PlatFormInfo::CopyStrToCliy)
      .Static("GetOperatorName", &PlatFormInfo::GetOperatorName)
      .Static("GetNetworkType", &PlatFormInfo::GetNetworkType)
      .Static("OpenUrl", &PlatFormInfo::OpenUrl)
      .Static("OutOpenAppWithId", &PlatFormInfo::OutOpenAppWithId);
}

}  // namespace kova::boot::lua
