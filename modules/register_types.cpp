#include "modules/camera/camera_module.h"
#include "modules/components/components_registration.h"
#include "modules/model2d/model2d_registration.h"
#include "modules/modules.h"
#include "modules/tween/tween_registration.h"
#include "runtime/luahost/lua_register.h"

namespace kova::modules {

void RegisterTypes() {
  RegisterTweenTypes();
  RegisterComponentTypes();
  RegisterModel2DTypes();
  // The map camera reaches the scripts as "C_CameraModule", published by the runtime's Lua host.
  LuaRegister::SetProvider("C_CameraModule", [] { return platform::Value(platform::BoxShared(CameraModule::Instance())); });
}

}  // namespace kova::modules
