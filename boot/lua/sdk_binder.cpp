// The SDK bridge for the scripts: "SDKInterface" with its four calls (an absent JSON text is
// nil) and `Instance`; the Lua host publishes the instance as C_SDKInterface.
#include "boot/lua/binders.h"
#include "boot/sdk/sdk_interface.h"
#include "platform/lua.h"

namespace kova::boot::lua {

namespace binding = platform::lua;

void BindSdk(lua_State* L) {
  platform::DeclareClass<SDKInterface>("SDKInterface");
  binding::Class<SDKInterface>(L, "SDKInterface")
      .StaticProperty("Instance", [] { return SDKInterface::Instance(); })
      .Static("DestroyInstance", &SDKInterface::DestroyInstance)
      .Method("DoAction", &SDKInterface::DoAction)
      .Method("GetInt", &SDKInterface::GetInt)
      .Method("GetBool", &SDKInterface::GetBool)
      .Method("GetString", &SDKInterface::GetString);
}

}  // namespace kova::boot::lua
