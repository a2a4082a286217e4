// SystemConfig: the configuration store over the shipped "syscfg.json" (never written) and the
// writable "extcfg.json" (rewritten whole and atomically), with the flags, log level and folders.
// Main thread, except IsDebug and the folders, which other threads read through Paths(): an
// immutable snapshot replaced by every Init and every folder write. Lookups before Init raise.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/vo_util.h"
#include "platform/engine.h"

namespace kova {

// The client's folders and files as SystemConfig last published them. Joined paths use "/"; on
// Android the shipped ones are URLs into the package ("jar:file://...!/assets/...").
struct SystemPaths {
  std::string RootPath;        // the writable data folder + "/"
  std::string SyscfgPath;      // shipped folder / "syscfg.json"
  std::string ExtSyscfgPath;   // writable folder / "extcfg.json"; editor: app data / "OriginalResource/extcfg.json"
  std::string LogPath;         // writable folder / "logs"
  std::string DownPath;        // writable folder / "patch": the update's downloads
  std::string RoleInfoLsFile;  // shipped folder / "roleServer.xml" (nothing reads it)
  // "" until the load: shipped resources, scripts and JSON; the downloaded ones under "res".
  std::string ResPathPackIn, ResPathPackOut;
  std::string LuaFilePathPackIn, LuaFilePathPackOut;
  std::string JsonPathPackIn, JsonPathPackOut;
};

class SystemConfig {
 public:
  // ---- load ----
  // The load routine, to run on a component: reads syscfg.json (through the URL reader when its
  // path holds "://", over later frames), runs Init, then calls `callBack`. A shipped file that
  // cannot be read or is no JSON object stops it with an Error line; `callBack` is not called.
  // After Init, before the callback, it reads the signing settings (SigningSettings::Load of
  // the shipped "signing.json", the same way); settings that fail are logged, the load goes on.
  static platform::Routine AsyncLoadCfg(std::function<void()> callBack);
  // Parses the shipped text and the writable file afresh and recomputes everything. A missing
  // writable file is the first install; one that cannot be read or parsed is deleted, with an
  // Error line, and replaced by an empty object. A shipped text that is no JSON object, and a
  // shipped DebugMode or AppVersion that does not convert, raise.
  static void Init(const std::string& syscfg);

  // ---- lookups: a value's text form ("True"/"False" for truth values), "" when absent ----
  static std::string GetSysCfg(std::string_view key);
  static std::string GetExtCfg(std::string_view key);
  // The shipped value when it is not empty, else the writable one.
  static std::string GetAllCfg(std::string_view key);
  // The lookup's text through VOUtil::GetValue<T> (so "" gives 0 or false); a text that does
  // not convert raises its conversion error.
  template <class T>
  static T GetSysCfg(std::string_view key) {
    return VOUtil::GetValue<T>(GetSysCfg(key));
  }
  template <class T>
  static T GetAllCfg(std::string_view key) {
    return VOUtil::GetValue<T>(GetAllCfg(key));
  }
  // As GetExtCfg, except that an empty ResFromAB or LuaFromAB reads as the current flag.
  template <class T>
  static T GetExtCfg(std::string_view key) {
    return VOUtil::GetValue<T>(ExtCfgWithFlags(key));
  }
  // Sets the writable key in memory and marks the file dirty.
  static void SaveExtCfg(std::string_view key, std::string value);
  // When dirty, writes the whole writable object (compact JSON) over ExtSyscfgPath atomically:
  // a failed write raises, leaves the old file whole and the store dirty.
  static void SaveExtCfg();
  static void SaveResVersion(std::string newVersion);  // saves at once
  static void SaveResOID(std::string newOID);          // saves at once

  // ---- the running platform (the platform layer's kind) ----
  static std::string GetPlatForm();  // "android", "ios" or "editor"
  static bool IsAndroid();
  static bool IsIOS();
  static bool IsEditor();

  // ---- properties ----
  static std::int32_t AppVersion();  // GetAllCfg<int>("AppVersion")
  static void SetAppVersion(std::int32_t value);  // does nothing: the version is the package's
  // The stored version when it is not 0 and the shipped one is smaller, else the shipped one.
  static std::int32_t ResVersion();
  static std::string Account();
  static void SetAccount(std::string value);  // in memory; the next save writes it
  static std::string AgentID();
  static std::string ServerID();
  static std::string RoleId();
  static bool IsSimple();  // the shipped Lang is empty or "chinese_s"

  // The debug build flag: true until the load sets it from DebugMode. Any thread.
  static bool IsDebug();
  static void SetIsDebug(bool value);

  // ---- state for the scripts and the other subsystems ----
  static const std::string& kovaGameLib();  // the game code module (informational: nothing reads it)
  static void SetkovaGameLib(std::string value);
  static const std::string& FirstLib();  // the first-pass code module, which holds boot (informational)
  static void SetFirstLib(std::string value);
  static const std::string& kovaGameLibForIos();  // the same as kovaGameLib (informational)
  static void SetkovaGameLibForIos(std::string value);
  static const std::string& kovaUILib();  // "KovaUI" (informational)
  static void SetkovaUILib(std::string value);
  static const std::string& luaBindingLib();  // the Lua binding's code module (informational)
  static void SetluaBindingLib(std::string value);
  static const std::string& gameLib();  // "GameLib" (informational)
  static void SetgameLib(std::string value);
  static const std::string& deviceId();  // the device's unique identifier; boot replaces it on Android; the router's deviceID
  static void SetdeviceId(std::string value);
  static const std::string& ssVersion();  // the operating system text; boot replaces it on Android
  static void SetssVersion(std::string value);
  static const std::string& mMachine();  // the device model; boot replaces it on Android
  static void SetmMachine(std::string value);
  static const std::string& macAddress();  // "" until boot's platform bridge fills it
  static void SetmacAddress(std::string value);
  static const std::string& ipAddress();  // "" until boot's platform bridge fills it
  static void SetipAddress(std::string value);
  static const std::string& idfa();  // "" until boot's platform bridge fills it
  static void Setidfa(std::string value);
  static const std::string& resStaticAddr();  // the resource server address, set by the update check
  static void SetresStaticAddr(std::string value);
  static const std::string& clientIp();  // set from the update reply
  static void SetclientIp(std::string value);
  static const std::string& upf();  // set from the update reply
  static void Setupf(std::string value);
  static const std::string& deviceName();  // set by the load
  static void SetdeviceName(std::string value);
  static const std::string& operatingSystem();  // set by the load
  static void SetoperatingSystem(std::string value);
  static const std::string& resolution();  // width + "x" + height, set by the load
  static void Setresolution(std::string value);
  static std::int32_t systemMemorySize();  // megabytes, set by the load
  static void SetsystemMemorySize(std::int32_t value);
  static std::int32_t LogLv();  // LogLevel as loaded, 0 read as 1; for the scripts
  static void SetLogLv(std::int32_t value);
  static bool IsFirstInstall();  // extcfg.json was missing at the load
  static void SetIsFirstInstall(bool value);
  static bool IsResFromAB();  // resources come from bundles; true until the load
  static void SetIsResFromAB(bool value);
  static bool IsLuaFromAb();  // scripts come from bundles; true until the load
  static void SetIsLuaFromAb(bool value);
  static bool IsCfgFromAb();  // configuration comes from bundles; true until the load; for the scripts
  static void SetIsCfgFromAb(bool value);

  // ---- folders ----
  // The current snapshot; any thread, kept as long as the holder needs it.
  static std::shared_ptr<const SystemPaths> Paths();
  // Main thread: each read is of the current snapshot; each write publishes a new one.
  static std::string RootPath();
  static void SetRootPath(std::string value);
  static std::string SyscfgPath();
  static void SetSyscfgPath(std::string value);
  static std::string ExtSyscfgPath();
  static void SetExtSyscfgPath(std::string value);
  static std::string LogPath();
  static void SetLogPath(std::string value);
  static std::string DownPath();
  static void SetDownPath(std::string value);
  static std::string RoleInfoLsFile();
  static void SetRoleInfoLsFile(std::string value);
  static std::string ResPathPackIn();
  static void SetResPathPackIn(std::string value);
  static std::string ResPathPackOut();
  static void SetResPathPackOut(std::string value);
  static std::string LuaFilePathPackIn();
  static void SetLuaFilePathPackIn(std::string value);
  static std::string LuaFilePathPackOut();
  static void SetLuaFilePathPackOut(std::string value);
  static std::string JsonPathPackIn();
  static void SetJsonPathPackIn(std::string value);
  static std::string JsonPathPackOut();
  static void SetJsonPathPackOut(std::string value);

  // ---- the routine host ----
  // The boot component on which routines without a component of their own run: set by boot
  // when it wakes, cleared when it is destroyed. Null while absent (or destroyed).
  static platform::Behaviour* main();
  static void Setmain(platform::Behaviour* host);

  // Everything back to the values of first use, read again from the platform (tests).
  static void Reset();

 private:
  static std::string ExtCfgWithFlags(std::string_view key);
  static void InitConfig();
  static void InitResPath();
  static void InitOSInfo();
};

}  // namespace kova
