// SystemConfig for the scripts: its public operations as static functions and every public
// field and property as a static property of the class table, read and written as
// `SystemConfig.IsDebug`. `IsSimple` is left out (not script-facing), and so is the load
// routine `AsyncLoadCfg`: a routine is not a script value (scripts call `Init` with the text).
// Typed lookups are the text ones: scripts convert the texts themselves.
#include <string>
#include <string_view>

#include "foundation/lua/binders.h"
#include "foundation/system_config.h"
#include "platform/lua.h"

namespace kova::foundation::lua {

namespace binding = platform::lua;

// The entries hand over addresses of SystemConfig members, so registering reads and changes no
// setting here; a value is looked up when a script asks for it. Lookup names the signature, key in
// and text out, with which GetSysCfg, GetExtCfg and GetAllCfg are bound. The casts to it do the
// choosing: the bare address of an overloaded function is ambiguous and does not compile, and a
// typed lookup cannot slip in by mistake. To expose a further lookup, add it with the same cast,
// provided it has an overload of exactly this shape.
void BindSystemConfig(lua_State* L) {
  using Lookup = std::string (*)(std::string_view);
  // The class name is given twice, here without a Lua state and in the next statement with one.
  // Both texts must stay equal, so that the declared class and the table that scripts use go by
  // one name. The declaration comes first, the order that the other binders of this layer keep
  // too. No constructor is registered below: scripts reach SystemConfig through its static members
  // alone, and this chain gives them no way to make an instance.
  platform::DeclareClass<SystemConfig>("SystemConfig");
  // A property with two addresses can be read and assigned; one with a single address has a getter
  // only. The getter-only ones are IsAndroid, IsIOS, IsEditor, ResVersion, AgentID, ServerID and
  // RoleId, and adding a setter to one of them would open it to scripts. SaveExtCfg is registered
  // twice under one name: the form with a key and a text, and the form without arguments. Setters
  // are named "Set" plus the exact property name, hence Setidfa and SetkovaUILib. The quoted names
  // are what scripts write, so renaming a C++ member must leave them alone.
  binding::Class<SystemConfig>(L, "SystemConfig")
      .Static("Init", &SystemConfig::Init)
      .Static("GetSysCfg", static_cast<Lookup>(&SystemConfig::GetSysCfg))
      .Static("GetExtCfg", static_cast<Lookup>(&SystemConfig::GetExtCfg))
      .Static("GetAllCfg", static_cast<Lookup>(&SystemConfig::GetAllCfg))
      .Static("SaveExtCfg", static_cast<void (*)(std::string_view, std::string)>(&SystemConfig::SaveExtCfg))
      .Static("SaveExtCfg", static_cast<void (*)()>(&SystemConfig::SaveExtCfg))
      .Static("SaveResVersion", &SystemConfig::SaveResVersion)
      .Static("SaveResOID", &SystemConfig::SaveResOID)
      .Static("GetPlatForm", &SystemConfig::GetPlatForm)
      .StaticProperty("IsAndroid", &SystemConfig::IsAndroid)
      .StaticProperty("IsIOS", &SystemConfig::IsIOS)
      .StaticProperty("IsEditor", &SystemConfig::IsEditor)
      .StaticProperty("AppVersion", &SystemConfig::AppVersion, &SystemConfig::SetAppVersion)
      .StaticProperty("ResVersion", &SystemConfig::ResVersion)
      .StaticProperty("Account", &SystemConfig::Account, &SystemConfig::SetAccount)
      .StaticProperty("AgentID", &SystemConfig::AgentID)
      .StaticProperty("ServerID", &SystemConfig::ServerID)
      .StaticProperty("RoleId", &SystemConfig::RoleId)
      .StaticProperty("IsDebug", &SystemConfig::IsDebug, &SystemConfig::SetIsDebug)
      .StaticProperty("kovaGameLib", &SystemConfig::kovaGameLib, &SystemConfig::SetkovaGameLib)
      .StaticProperty("FirstLib", &SystemConfig::FirstLib, &SystemConfig::SetFirstLib)
      .StaticProperty("kovaGameLibForIos", &SystemConfig::kovaGameLibForIos, &SystemConfig::SetkovaGameLibForIos)
      .StaticProperty("kovaUILib", &SystemConfig::kovaUILib, &SystemConfig::SetkovaUILib)
      .StaticProperty("luaBindingLib", &SystemConfig::luaBindingLib, &SystemConfig::SetluaBindingLib)
      .StaticProperty("gameLib", &SystemConfig::gameLib, &SystemConfig::SetgameLib)
      .StaticProperty("deviceId", &SystemConfig::deviceId, &SystemConfig::SetdeviceId)
      .StaticProperty("ssVersion", &SystemConfig::ssVersion, &SystemConfig::SetssVersion)
      .StaticProperty("mMachine", &SystemConfig::mMachine, &SystemConfig::SetmMachine)
      .StaticProperty("macAddress", &SystemConfig::macAddress, &SystemConfig::SetmacAddress)
      .StaticProperty("ipAddress", &SystemConfig::ipAddress, &SystemConfig::SetipAddress)
      .StaticProperty("idfa", &SystemConfig::idfa, &SystemConfig::Setidfa)
      .StaticProperty("resStaticAddr", &SystemConfig::resStaticAddr, &SystemConfig::SetresStaticAddr)
      .StaticProperty("clientIp", &SystemConfig::clientIp, &SystemConfig::SetclientIp)
      .StaticProperty("upf", &SystemConfig::upf, &SystemConfig::Setupf)
      .StaticProperty("deviceName", &SystemConfig::deviceName, &SystemConfig::SetdeviceName)
      .StaticProperty("operatingSystem", &SystemConfig::operatingSystem, &SystemConfig::SetoperatingSystem)
      .StaticProperty("resolution", &SystemConfig::resolution, &SystemConfig::Setresolution)
      .StaticProperty("systemMemorySize", &SystemConfig::systemMemorySize, &SystemConfig::SetsystemMemorySize)
      .StaticProperty("LogLv", &SystemConfig::LogLv, &SystemConfig::SetLogLv)
      .StaticProperty("IsFirstInstall", &SystemConfig::IsFirstInstall, &SystemConfig::SetIsFirstInstall)
      .StaticProperty("IsResFromAB", &SystemConfig::IsResFromAB, &SystemConfig::SetIsResFromAB)
      .StaticProperty("IsLuaFromAb", &SystemConfig::IsLuaFromAb, &SystemConfig::SetIsLuaFromAb)
      .StaticProperty("IsCfgFromAb", &SystemConfig::IsCfgFromAb, &SystemConfig::SetIsCfgFromAb)
      .StaticProperty("RootPath", &SystemConfig::RootPath, &SystemConfig::SetRootPath)
      .StaticProperty("SyscfgPath", &SystemConfig::SyscfgPath, &SystemConfig::SetSyscfgPath)
      .StaticProperty("ExtSyscfgPath", &SystemConfig::ExtSyscfgPath, &SystemConfig::SetExtSyscfgPath)
      .StaticProperty("LogPath", &SystemConfig::LogPath, &SystemConfig::SetLogPath)
      .StaticProperty("DownPath", &SystemConfig::DownPath, &SystemConfig::SetDownPath)
      .StaticProperty("RoleInfoLsFile", &SystemConfig::RoleInfoLsFile, &SystemConfig::SetRoleInfoLsFile)
      .StaticProperty("ResPathPackIn", &SystemConfig::ResPathPackIn, &SystemConfig::SetResPathPackIn)
      .StaticProperty("ResPathPackOut", &SystemConfig::ResPathPackOut, &SystemConfig::SetResPathPackOut)
      .StaticProperty("LuaFilePathPackIn", &SystemConfig::LuaFilePathPackIn, &SystemConfig::SetLuaFilePathPackIn)
      .StaticProperty("LuaFilePathPackOut", &SystemConfig::LuaFilePathPackOut, &SystemConfig::SetLuaFilePathPackOut)
      .StaticProperty("JsonPathPackIn", &SystemConfig::JsonPathPackIn, &SystemConfig::SetJsonPathPackIn)
      .StaticProperty("JsonPathPackOut", &SystemConfig::JsonPathPackOut, &SystemConfig::SetJsonPathPackOut)
      .StaticProperty("main", &SystemConfig::main, &SystemConfig::Setmain);
}

}  // namespace kova::foundation::lua
