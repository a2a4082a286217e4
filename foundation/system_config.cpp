/*
 * Reads the shipped syscfg.json and the writable extcfg.json, derives flags and resource folders
 * from them and serves the values. AsyncLoadCfg fetches the shipped text, Init parses both files,
 * InitConfig and InitResPath work out the rest, and the signing settings load before the callback
 * runs. The values live in one unlocked State for the main thread, while the debug flag is atomic
 * and the paths are snapshots replaced under a lock. Changes to extcfg.json stay in memory until
 * SaveExtCfg without arguments writes them.
 */
#include "foundation/system_config.h"

#include <fmt/format.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>

#include "foundation/callback.h"
#include "foundation/file_utils.h"
#include "foundation/function_util.h"
#include "foundation/glog.h"
#include "foundation/signing_settings.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/json.h"

namespace kova {

using platform::Json;

namespace {

struct State {
  std::string kovaGameLib = "kova_runtime";
  std::string FirstLib = "kova_boot";
  std::string kovaGameLibForIos = "kova_runtime";
  std::string kovaUILib = "KovaUI";
  std::string luaBindingLib = "kova_platform";
  std::string gameLib = "GameLib";
  // These three are read while State is built, so device data the host sets after the first S()
  // call does not reach them. InitOSInfo fills deviceName, operatingSystem, systemMemorySize and
  // resolution later, during Init.
  std::string deviceId = platform::SystemInfo::Get().deviceUniqueIdentifier;
  std::string ssVersion = platform::SystemInfo::Get().operatingSystem;
  std::string mMachine = platform::SystemInfo::Get().deviceModel;
  std::string macAddress, ipAddress, idfa, resStaticAddr, clientIp, upf;
  std::string deviceName, operatingSystem, resolution;
  std::int32_t systemMemorySize = 0;
  // InitConfig turns a configured 0 into 1, so 0 is seen only before the load or after
  // SetLogLv(0).
  std::int32_t LogLv = 0;
  bool IsFirstInstall = false;
  // The three flags hold true only until InitConfig replaces them with the values of extcfg.json.
  bool IsResFromAB = true;
  bool IsLuaFromAb = true;
  bool IsCfgFromAb = true;

  // None means not loaded, and reading then raises; an empty object means loaded without keys, and
  // reading gives "".
  std::optional<Json> sysCfgJsonData;
  std::optional<Json> extCfgJsonData;
  // True while the object in memory holds changes that the file lacks.
  bool isNeedWriteCfg = false;
  platform::Ref<platform::Behaviour> main;
};

// A pointer, so that Reset can drop the whole State and the next use builds a new one from current
// device data.
std::unique_ptr<State>& Holder() {
  static std::unique_ptr<State> state;
  return state;
}

// Made at first use, so the device data is read once the host has set it.
State& S() {
  auto& state = Holder();
  if (!state) state = std::make_unique<State>();
  return *state;
}

// Lives outside State, so reading it neither creates State nor needs the main thread. Debug is on
// until Init reads DebugMode.
std::atomic<bool>& DebugFlag() {
  static std::atomic<bool> flag{true};
  return flag;
}

// `current` is replaced as a whole and its target is const; a reader holding an older snapshot
// keeps it unchanged.
struct PublishedPaths {
  std::mutex lock;
  std::shared_ptr<const SystemPaths> current;
};

PublishedPaths& Published() {
  static PublishedPaths paths;
  return paths;
}

// Paths joined with "/"; an absolute second part replaces the first.
std::string Join(const std::string& first, const std::string& second) {
  // Exactly one slash joins the parts: "/data" and "/data/" with "res" both give "/data/res". An
  // empty first part gives the second alone.
  if (first.empty() || (!second.empty() && second.front() == '/')) return second;
  return first.back() == '/' ? first + second : first + "/" + second;
}

// Gives the paths that are needed before any configuration can be read. The resource, script and
// JSON folders depend on the configuration and are left to InitResPath.
SystemPaths FirstPaths() {
  using platform::Application;
  const std::string writable = Application::WritableDataFolder();
  const std::string shipped = Application::ShippedDataFolder();
  SystemPaths p;
  // RootPath ends in a slash while LogPath and DownPath do not; code that appends to them has to
  // know the difference.
  p.RootPath = writable + "/";
  p.SyscfgPath = Join(shipped, "syscfg.json");
  p.ExtSyscfgPath = Application::IsEditor() ? Join(Application::ApplicationDataPath(), "OriginalResource/extcfg.json")
                                            : Join(writable, "extcfg.json");
  p.LogPath = Join(writable, "logs");
  p.DownPath = Join(writable, "patch");
  p.RoleInfoLsFile = Join(shipped, "roleServer.xml");
  return p;
}

// Copies the current paths, changes the copy and swaps it in. `change` runs while the lock is held
// and the mutex is not recursive, so it must not call Paths() or a path getter, which would
// deadlock. If `change` raises, the published paths stay as they were.
void Publish(const std::function<void(SystemPaths&)>& change) {
  PublishedPaths& published = Published();
  std::lock_guard guard(published.lock);
  // Starting from FirstPaths lets a setter that runs before any read still publish the other
  // start-up paths with it.
  auto next = std::make_shared<SystemPaths>(published.current ? *published.current : FirstPaths());
  change(*next);
  published.current = std::move(next);
}

// Stops a read before the load with an error naming the file, where an empty result would look
// like a missing key.
Json& Loaded(std::optional<Json>& object, std::string_view file) {
  if (!object) {
    throw platform::InvalidOperationException(
        fmt::format("SystemConfig has not loaded {} yet: run AsyncLoadCfg or Init first", file));
  }
  return *object;
}

// A missing key and a JSON null both read as "", so callers cannot tell them apart.
std::string TextOf(const Json& object, std::string_view key) {
  const auto it = object.find(key);
  return it == object.end() ? std::string() : platform::JsonText(*it);  // JSON null reads as ""
}

// A configuration file's text as one JSON object.
Json ParseObject(const std::string& text, std::string_view source) {
  Json object = platform::ParseJson(text, source);
  // A valid array or number is refused here, because the lookups by key elsewhere need an object.
  // `source` serves only to name the text in the errors.
  if (!object.is_object()) {
    throw platform::FormatException(fmt::format("{} holds a JSON {}, not an object", source, object.type_name()));
  }
  return object;
}

// Gives "" before the load instead of raising, since the logger may ask at any time. It reads
// syscfg.json alone, while AgentID comes from GetAllCfg.
std::string SafeAgentName() {
  return S().sysCfgJsonData ? TextOf(*S().sysCfgJsonData, "AgentName") : std::string();
}

// The logger's view of the version: 0 while it cannot be read (it never fails the logger).
std::int32_t SafeResVersion() {
  try {
    // ResVersion reads both files, so both have to be there; a malformed number is caught below.
    return S().sysCfgJsonData && S().extCfgJsonData ? SystemConfig::ResVersion() : 0;
  } catch (...) {
    return 0;
  }
}

void Fail(const std::string& what, const std::exception_ptr& failure) {
  GLog::Error(what + DescribeFailure(failure).message, true);
}

}  // namespace

// When syscfg.json cannot be read or Init fails, the routine logs the reason and ends without
// running the callback, so the callback tells the caller that the configuration stands.
platform::Routine SystemConfig::AsyncLoadCfg(std::function<void()> callBack) {
  const std::string path = SyscfgPath();
  GLog::Info("初始化系统配置：syscfg.json：\n\n" + path);
  std::string text;
  // Separate from `text` because a file may be read and still be empty; that case goes on to Init
  // and fails there as JSON.
  bool read = false;
  if (path.find("://") != std::string::npos) {
    const auto request = platform::UrlReader::Read(path);
    // A named awaitable: GCC 12 destroys a temporary one that owns captures twice.
    const platform::WaitUntil done{[request] { return request->IsDone(); }};
    co_await done;
    read = request->Result().Ok();
    if (read) {
      text = request->Result().Text();
    } else {
      GLog::Error("初始化系统配置失败：" + path + "：" + request->Result().error, true);
    }
  } else {
    try {
      text = platform::ReadSettingsFile(path);
      read = true;
    } catch (...) {
      Fail("初始化系统配置失败：" + path + "：", std::current_exception());
    }
  }
  if (!read) co_return;
  GLog::Info("初始化完毕：syscfg.json：\n\n" + text);
  bool ready = false;
  try {
    // Init can fail part of the way through, with syscfg.json already stored. The getters may then
    // answer although neither the signing settings nor the callback followed.
    Init(text);
    ready = true;
  } catch (...) {
    Fail("初始化系统配置失败：" + path + "：", std::current_exception());
  }
  if (!ready) co_return;
  // The signing settings: a file of their own, so that the logged syscfg.json never shows them;
  // read once the shipped configuration stands, before the callback.
  co_await SigningSettings::Load(Join(platform::Application::ShippedDataFolder(), std::string(SigningSettings::kFileName)));
  // Reached also when the signing settings were refused, as Load logs that and returns; the
  // signing getters then raise when they are used.
  GLog::Info("SystemConfig全部初始化完毕.");
  if (callBack) callBack();
}

void SystemConfig::Init(const std::string& syscfg) {
  State& s = S();
  // ParseObject finishes before the assignment, so a malformed text leaves an earlier
  // configuration in place.
  s.sysCfgJsonData = ParseObject(syscfg, "syscfg.json");
  const std::string extPath = ExtSyscfgPath();
  GLog::Info("初始化额外配置：extcfg.json：\n\n" + extPath);
  // The object is about to be read anew, so unsaved changes of an earlier load are dropped.
  s.isNeedWriteCfg = false;
  std::error_code error;
  // An error while looking counts as no file and leads to the first-install branch.
  if (std::filesystem::exists(extPath, error)) {
    // A damaged file does not stop the start: it is removed and an empty object takes its place,
    // so values saved in it, such as Account and ResVersion, are gone.
    try {
      const std::string text = platform::ReadSettingsFile(extPath);
      s.extCfgJsonData = ParseObject(text, extPath);
      GLog::Info("读取extcfg.json数据成功：\n\n" + text);
    } catch (...) {
      const std::exception_ptr failure = std::current_exception();
      std::filesystem::remove(extPath, error);  // a file that cannot go is replaced by the next save
      s.extCfgJsonData = Json::object();
      Fail("读取ExtSyscfgPath数据失败：", failure);
    }
  } else {
    // First install means that no extcfg.json was found; a damaged one does not count.
    s.IsFirstInstall = true;
    s.extCfgJsonData = Json::object();
    // The three flags are set in memory and marked for writing, but the file appears only with the
    // next SaveExtCfg(). In the editor the keys stay absent.
    if (!platform::Application::IsEditor()) {
      SaveExtCfg("ResFromAB", "true");
      SaveExtCfg("LuaFromAB", "true");
      SaveExtCfg("CfgFromAB", "true");
    }
    GLog::Info(fmt::format("extcfg.json不存在{0}", extPath));
  }
  // Must come before InitConfig, because InitResPath asks IsDebug when it chooses the editor's
  // resource folder.
  SetIsDebug(GetSysCfg<bool>("DebugMode"));
  GetSysCfg<std::int32_t>("AppVersion");  // not kept: a malformed version fails the load here
  InitConfig();
  // The logger receives functions, not values, so later changes of the debug flag or the version
  // show up in it. They are handed over before InitLog.
  GLog::SetConfigSource({[] { return SystemConfig::IsDebug(); }, SafeAgentName, SafeResVersion});
  GLog::InitLog();
}

// The flags come first because InitResPath reads IsResFromAB. Calling this again takes the flags
// from extcfg.json and undoes values given through their setters.
void SystemConfig::InitConfig() {
  State& s = S();
  s.IsResFromAB = GetExtCfg<bool>("ResFromAB");
  s.IsLuaFromAb = GetExtCfg<bool>("LuaFromAB");
  s.IsCfgFromAb = GetExtCfg<bool>("CfgFromAB");
  InitResPath();
  s.LogLv = GetAllCfg<std::int32_t>("LogLevel");
  if (s.LogLv == 0) s.LogLv = 1;
  FunctionUtil::DoFunc(MakeCallback("SystemConfig", "InitOSInfo", [] { InitOSInfo(); }), "", "", "");
}

// Chooses the read folders by platform and puts the downloaded copies under the writable folder.
// With the writable folder "/w", resources go to "/w/res", scripts to "/w/res/luascript/luascript"
// and JSON to "/w/res/json".
void SystemConfig::InitResPath() {
  using platform::Application;
  const std::string writable = Application::WritableDataFolder();
  const bool fromBundles = IsResFromAB();
  std::string base;
  std::optional<std::string> packIn;  // none: unchanged
  switch (Application::Platform()) {
    case platform::PlatformKind::Editor: {
      const std::string resPath = GetExtCfg("ResPath");
      // ResPath counts only when it is not empty and debug is on; otherwise the writable folder
      // serves as base. The text is appended as it stands, with no slash added.
      base = resPath.empty() || !IsDebug() ? writable : Application::ApplicationDataPath() + resPath;
      packIn = Join(base, "android/res");
      break;
    }
    case platform::PlatformKind::IOS:
      base = Application::ShippedDataFolder();
      packIn = base;
      break;
    case platform::PlatformKind::Android:
      base = Application::PackageUrl();
      packIn = base;
      break;
  }
  // The platform and configuration values were gathered above, so the lambda running under the
  // lock only joins texts.
  Publish([&](SystemPaths& p) {
    // Has to be set before the JSON path, which is built from it two lines down.
    if (packIn) p.ResPathPackIn = *packIn;
    p.LuaFilePathPackIn = Join(base, "luascript/luascript");
    // The choice matters in the editor: with the base "/w" it is "/w/android/res/json" from
    // bundles and "/w/json" otherwise. On the two devices both forms are equal, because packIn is
    // the base.
    p.JsonPathPackIn = fromBundles ? Join(p.ResPathPackIn, "json") : Join(base, "json");
    p.ResPathPackOut = Join(writable, "res");
    p.LuaFilePathPackOut = Join(p.ResPathPackOut, "luascript/luascript");
    p.JsonPathPackOut = Join(p.ResPathPackOut, "json");
  });
  // Taken after Publish has released the lock, so the folders are made from the new paths without
  // holding up readers.
  const auto paths = Paths();
  FileUtils::CreateDirectory(paths->ResPathPackOut);
  FileUtils::CreateDirectory(paths->LuaFilePathPackOut);
  FileUtils::CreateDirectory(paths->JsonPathPackOut);
}

// Runs in each Init and overwrites what the setters of these four values stored before. The sleep
// and frame rate settings act on the whole application.
void SystemConfig::InitOSInfo() {
  const platform::DeviceInfo& device = platform::SystemInfo::Get();
  State& s = S();
  s.deviceName = device.deviceName;
  s.operatingSystem = device.operatingSystem;
  s.systemMemorySize = device.systemMemorySize;
  // Measured once, for example "1920x1080"; a later change of the screen size is not followed.
  s.resolution = fmt::format("{}x{}", platform::Screen::Width(), platform::Screen::Height());
  platform::Screen::SetSleepTimeout(platform::Screen::kNeverSleep);
  platform::Application::SetTargetFrameRate(60);
}

std::string SystemConfig::GetSysCfg(std::string_view key) { return TextOf(Loaded(S().sysCfgJsonData, "syscfg.json"), key); }

std::string SystemConfig::GetExtCfg(std::string_view key) { return TextOf(Loaded(S().extCfgJsonData, "extcfg.json"), key); }

// The shipped value wins and extcfg.json only fills gaps: AgentID "7" in syscfg.json hides a
// stored "9". ResVersion compares the two files instead.
std::string SystemConfig::GetAllCfg(std::string_view key) {
  std::string shipped = GetSysCfg(key);
  return shipped.empty() ? GetExtCfg(key) : shipped;
}

// Falls back to the live flag when extcfg.json has no text for it. The fallback is written "True"
// or "False" while Init stores "true", so a reader must accept both spellings. CfgFromAB has no
// fallback.
std::string SystemConfig::ExtCfgWithFlags(std::string_view key) {
  std::string text = GetExtCfg(key);
  if (text.empty() && key == "ResFromAB") return IsResFromAB() ? "True" : "False";
  if (text.empty() && key == "LuaFromAB") return IsLuaFromAb() ? "True" : "False";
  return text;
}

// The value is stored as a JSON text whatever it means, so a flag becomes "true" in quotes.
// Nothing reaches the disk here; calls can be gathered and then written by one SaveExtCfg().
void SystemConfig::SaveExtCfg(std::string_view key, std::string value) {
  State& s = S();
  Loaded(s.extCfgJsonData, "extcfg.json")[std::string(key)] = std::move(value);
  s.isNeedWriteCfg = true;
}

void SystemConfig::SaveExtCfg() {
  State& s = S();
  if (!s.isNeedWriteCfg) return;
  platform::ReplaceFileAtomically(ExtSyscfgPath(), platform::DumpJson(Loaded(s.extCfgJsonData, "extcfg.json")));
  // Cleared only after the file was replaced, so a write that raises is tried again by the next
  // call.
  s.isNeedWriteCfg = false;
}

// Writes at once, and any other pending change goes into the file with it.
void SystemConfig::SaveResVersion(std::string newVersion) {
  SaveExtCfg("ResVersion", std::move(newVersion));
  SaveExtCfg();
}

void SystemConfig::SaveResOID(std::string newOID) {
  SaveExtCfg("OID", std::move(newOID));
  SaveExtCfg();
}

std::string SystemConfig::GetPlatForm() { return platform::PlatformKindName(platform::Application::Platform()); }
bool SystemConfig::IsAndroid() { return platform::Application::Platform() == platform::PlatformKind::Android; }
bool SystemConfig::IsIOS() { return platform::Application::Platform() == platform::PlatformKind::IOS; }
bool SystemConfig::IsEditor() { return platform::Application::Platform() == platform::PlatformKind::Editor; }

std::int32_t SystemConfig::AppVersion() { return GetAllCfg<std::int32_t>("AppVersion"); }
// The value is dropped; AppVersion goes on reading the configuration.
void SystemConfig::SetAppVersion(std::int32_t) {}

// The higher version wins. Stored 120 against shipped 100 gives 120; once a new package ships 150,
// that is used although 120 is still stored. A stored 0 counts as none.
std::int32_t SystemConfig::ResVersion() {
  const auto stored = GetExtCfg<std::int32_t>("ResVersion");
  const auto shipped = GetSysCfg<std::int32_t>("ResVersion");
  return stored != 0 && shipped < stored ? stored : shipped;
}

std::string SystemConfig::Account() { return GetExtCfg("Account"); }
// Changes memory only; the account is lost at exit unless SaveExtCfg() follows.
void SystemConfig::SetAccount(std::string value) { SaveExtCfg("Account", std::move(value)); }
std::string SystemConfig::AgentID() { return GetAllCfg("AgentID"); }
std::string SystemConfig::ServerID() { return GetAllCfg("ServerID"); }
std::string SystemConfig::RoleId() { return GetAllCfg("RoleID"); }

bool SystemConfig::IsSimple() {
  const std::string lang = GetSysCfg("Lang");
  // No language in syscfg.json counts as simplified Chinese.
  return lang.empty() || lang == "chinese_s";
}

// The acquire here pairs with the release in SetIsDebug: a thread that sees the new flag also sees
// what was written before it was set.
bool SystemConfig::IsDebug() { return DebugFlag().load(std::memory_order_acquire); }
void SystemConfig::SetIsDebug(bool value) { DebugFlag().store(value, std::memory_order_release); }

// The text getters down to resolution return references into State. A setter changes the text
// behind them and Reset destroys it, so copy what has to last.
const std::string& SystemConfig::kovaGameLib() { return S().kovaGameLib; }
void SystemConfig::SetkovaGameLib(std::string value) { S().kovaGameLib = std::move(value); }
const std::string& SystemConfig::FirstLib() { return S().FirstLib; }
void SystemConfig::SetFirstLib(std::string value) { S().FirstLib = std::move(value); }
const std::string& SystemConfig::kovaGameLibForIos() { return S().kovaGameLibForIos; }
void SystemConfig::SetkovaGameLibForIos(std::string value) { S().kovaGameLibForIos = std::move(value); }
const std::string& SystemConfig::kovaUILib() { return S().kovaUILib; }
void SystemConfig::SetkovaUILib(std::string value) { S().kovaUILib = std::move(value); }
const std::string& SystemConfig::luaBindingLib() { return S().luaBindingLib; }
void SystemConfig::SetluaBindingLib(std::string value) { S().luaBindingLib = std::move(value); }
const std::string& SystemConfig::gameLib() { return S().gameLib; }
void SystemConfig::SetgameLib(std::string value) { S().gameLib = std::move(value); }
const std::string& SystemConfig::deviceId() { return S().deviceId; }
void SystemConfig::SetdeviceId(std::string value) { S().deviceId = std::move(value); }
const std::string& SystemConfig::ssVersion() { return S().ssVersion; }
void SystemConfig::SetssVersion(std::string value) { S().ssVersion = std::move(value); }
const std::string& SystemConfig::mMachine() { return S().mMachine; }
void SystemConfig::SetmMachine(std::string value) { S().mMachine = std::move(value); }
const std::string& SystemConfig::macAddress() { return S().macAddress; }
void SystemConfig::SetmacAddress(std::string value) { S().macAddress = std::move(value); }
const std::string& SystemConfig::ipAddress() { return S().ipAddress; }
void SystemConfig::SetipAddress(std::string value) { S().ipAddress = std::move(value); }
const std::string& SystemConfig::idfa() { return S().idfa; }
void SystemConfig::Setidfa(std::string value) { S().idfa = std::move(value); }
const std::string& SystemConfig::resStaticAddr() { return S().resStaticAddr; }
void SystemConfig::SetresStaticAddr(std::string value) { S().resStaticAddr = std::move(value); }
const std::string& SystemConfig::clientIp() { return S().clientIp; }
void SystemConfig::SetclientIp(std::string value) { S().clientIp = std::move(value); }
const std::string& SystemConfig::upf() { return S().upf; }
void SystemConfig::Setupf(std::string value) { S().upf = std::move(value); }
const std::string& SystemConfig::deviceName() { return S().deviceName; }
void SystemConfig::SetdeviceName(std::string value) { S().deviceName = std::move(value); }
const std::string& SystemConfig::operatingSystem() { return S().operatingSystem; }
void SystemConfig::SetoperatingSystem(std::string value) { S().operatingSystem = std::move(value); }
const std::string& SystemConfig::resolution() { return S().resolution; }
void SystemConfig::Setresolution(std::string value) { S().resolution = std::move(value); }
std::int32_t SystemConfig::systemMemorySize() { return S().systemMemorySize; }
void SystemConfig::SetsystemMemorySize(std::int32_t value) { S().systemMemorySize = value; }
std::int32_t SystemConfig::LogLv() { return S().LogLv; }
void SystemConfig::SetLogLv(std::int32_t value) { S().LogLv = value; }
// Init sets this to true but never back to false, so it lasts through later loads until the setter
// or Reset clears it.
bool SystemConfig::IsFirstInstall() { return S().IsFirstInstall; }
void SystemConfig::SetIsFirstInstall(bool value) { S().IsFirstInstall = value; }
bool SystemConfig::IsResFromAB() { return S().IsResFromAB; }
// Changes only the flag in memory. The JSON path chosen from it stays until InitResPath runs
// again, and extcfg.json is not touched.
void SystemConfig::SetIsResFromAB(bool value) { S().IsResFromAB = value; }
bool SystemConfig::IsLuaFromAb() { return S().IsLuaFromAb; }
void SystemConfig::SetIsLuaFromAb(bool value) { S().IsLuaFromAb = value; }
bool SystemConfig::IsCfgFromAb() { return S().IsCfgFromAb; }
void SystemConfig::SetIsCfgFromAb(bool value) { S().IsCfgFromAb = value; }

// Take one snapshot when several paths have to agree: two separate getter calls could fall on
// either side of a Publish. The snapshot stays whole for as long as the caller holds it.
std::shared_ptr<const SystemPaths> SystemConfig::Paths() {
  PublishedPaths& published = Published();
  std::lock_guard guard(published.lock);
  if (!published.current) published.current = std::make_shared<const SystemPaths>(FirstPaths());
  return published.current;
}

// The path getters return copies, because the snapshot behind them may be released as soon as the
// call ends.
std::string SystemConfig::RootPath() { return Paths()->RootPath; }
// Replaces this one path. Others that were derived from the same folder are not worked out again.
void SystemConfig::SetRootPath(std::string value) { Publish([&](SystemPaths& p) { p.RootPath = std::move(value); }); }
std::string SystemConfig::SyscfgPath() { return Paths()->SyscfgPath; }
void SystemConfig::SetSyscfgPath(std::string value) { Publish([&](SystemPaths& p) { p.SyscfgPath = std::move(value); }); }
std::string SystemConfig::ExtSyscfgPath() { return Paths()->ExtSyscfgPath; }
// Redirects both the file Init reads and the one SaveExtCfg() replaces, so set it before Init.
void SystemConfig::SetExtSyscfgPath(std::string value) { Publish([&](SystemPaths& p) { p.ExtSyscfgPath = std::move(value); }); }
std::string SystemConfig::LogPath() { return Paths()->LogPath; }
void SystemConfig::SetLogPath(std::string value) { Publish([&](SystemPaths& p) { p.LogPath = std::move(value); }); }
std::string SystemConfig::DownPath() { return Paths()->DownPath; }
void SystemConfig::SetDownPath(std::string value) { Publish([&](SystemPaths& p) { p.DownPath = std::move(value); }); }
std::string SystemConfig::RoleInfoLsFile() { return Paths()->RoleInfoLsFile; }
void SystemConfig::SetRoleInfoLsFile(std::string value) { Publish([&](SystemPaths& p) { p.RoleInfoLsFile = std::move(value); }); }
std::string SystemConfig::ResPathPackIn() { return Paths()->ResPathPackIn; }
// The setters from here down to the JSON folders last only until the next InitResPath, which works
// these paths out again.
void SystemConfig::SetResPathPackIn(std::string value) { Publish([&](SystemPaths& p) { p.ResPathPackIn = std::move(value); }); }
std::string SystemConfig::ResPathPackOut() { return Paths()->ResPathPackOut; }
void SystemConfig::SetResPathPackOut(std::string value) { Publish([&](SystemPaths& p) { p.ResPathPackOut = std::move(value); }); }
std::string SystemConfig::LuaFilePathPackIn() { return Paths()->LuaFilePathPackIn; }
void SystemConfig::SetLuaFilePathPackIn(std::string value) { Publish([&](SystemPaths& p) { p.LuaFilePathPackIn = std::move(value); }); }
std::string SystemConfig::LuaFilePathPackOut() { return Paths()->LuaFilePathPackOut; }
void SystemConfig::SetLuaFilePathPackOut(std::string value) { Publish([&](SystemPaths& p) { p.LuaFilePathPackOut = std::move(value); }); }
std::string SystemConfig::JsonPathPackIn() { return Paths()->JsonPathPackIn; }
void SystemConfig::SetJsonPathPackIn(std::string value) { Publish([&](SystemPaths& p) { p.JsonPathPackIn = std::move(value); }); }
std::string SystemConfig::JsonPathPackOut() { return Paths()->JsonPathPackOut; }
void SystemConfig::SetJsonPathPackOut(std::string value) { Publish([&](SystemPaths& p) { p.JsonPathPackOut = std::move(value); }); }

platform::Behaviour* SystemConfig::main() { return S().main.Get(); }
void SystemConfig::Setmain(platform::Behaviour* host) { S().main = host; }

// Returns to the state before the first use: debug on, no configuration, start-up paths. The
// functions given to the logger stay installed and cope with this, answering "" and 0 until the
// next load.
void SystemConfig::Reset() {
  Holder().reset();
  SetIsDebug(true);
  PublishedPaths& published = Published();
  std::lock_guard guard(published.lock);
  published.current.reset();
}

}  // namespace kova
