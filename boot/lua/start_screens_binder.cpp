// The loading screen and the alert for the scripts: the classes "ApkLoading" and "SystemAlert"
// with their script-facing members (the internal building steps stay out); the Lua host
// publishes the instances as C_ApkLoading and C_SysAlert, and `Instance` reaches them too.
#include "boot/lua/binders.h"
#include "boot/screens/apk_loading.h"
#include "boot/screens/system_alert.h"
#include "platform/lua.h"

namespace kova::boot::lua {

namespace binding = platform::lua;

// The alias has to name the exact parameter type of SystemAlert::Show, since the casts below
// select an overload by its full signature.
void BindStartScreens(lua_State* L) {
  using Action = std::function<void()>;
  platform::DeclareClass<ApkLoading>("ApkLoading");
  // Instance is looked up when a script reads it, so binding does not create the screen. Hide is
  // registered twice under one name, and the casts are needed because the address of an overloaded
  // member is ambiguous by itself. HideDealFunc and ShowDealFunc are bound as fields of the
  // object, whereas BackGround and ObjBottom are bound as properties with one accessor.
  binding::Class<ApkLoading>(L, "ApkLoading")
      .StaticProperty("Instance", [] { return Single<ApkLoading>::Instance(); })
      .Method("Show", &ApkLoading::Show)
      .Method("Hide", static_cast<void (ApkLoading::*)()>(&ApkLoading::Hide))
      .Method("Hide", static_cast<void (ApkLoading::*)(bool)>(&ApkLoading::Hide))
      .Method("IsLoading", &ApkLoading::IsLoading)
      .Method("ShowProgress", &ApkLoading::ShowProgress)
      .Method("SetProgress", &ApkLoading::SetProgress)
      .Method("SetProgressImmediate", &ApkLoading::SetProgressImmediate)
      .Method("SetLoadLabel", &ApkLoading::SetLoadLabel)
      .Method("ShowCenterLabel", &ApkLoading::ShowCenterLabel)
      .Method("HideCenterLabel", &ApkLoading::HideCenterLabel)
      .Method("SetBgPath", &ApkLoading::SetBgPath)
      .Method("SetClientVersion", &ApkLoading::SetClientVersion)
      .Method("AddEndCallback", &ApkLoading::AddEndCallback)
      .Method("RemoveEndCallback", &ApkLoading::RemoveEndCallback)
      .Field("HideDealFunc", &ApkLoading::HideDealFunc)
      .Field("ShowDealFunc", &ApkLoading::ShowDealFunc)
      .Property("BackGround", &ApkLoading::BackGround)
      .Property("ObjBottom", &ApkLoading::ObjBottom);

  platform::DeclareClass<SystemAlert>("SystemAlert");
  // Both forms of Show share one script name: the full one with seven parameters and the short one
  // with a message, one action and a label. A changed parameter list in either breaks its cast
  // here at compile time. LuaShow keeps a name of its own, so it takes no part in that choice.
  binding::Class<SystemAlert>(L, "SystemAlert")
      .StaticProperty("Instance", [] { return Single<SystemAlert>::Instance(); })
      .Method("Show", static_cast<void (SystemAlert::*)(const std::string&, Action, Action, const std::string&,
                                                        const std::string&, bool, platform::TextAnchor)>(
                          &SystemAlert::Show))
      .Method("Show", static_cast<void (SystemAlert::*)(const std::string&, Action, const std::string&)>(
                          &SystemAlert::Show))
      .Method("LuaShow", &SystemAlert::LuaShow)
      .Method("Hide", &SystemAlert::Hide);
}

}  // namespace kova::boot::lua
