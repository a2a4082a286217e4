/*
 * Tests the static configuration store, which joins a shipped, read-only syscfg.json with a
 * writable extcfg.json. Tests write the files first and then call Init with the shipped text or
 * run the load routine. They go on to check lookups, flags, folder paths, saved files and log
 * lines. The store is shared by the whole process, so the fixture resets it on both sides of each
 * test. A platform change also needs a reset, because the flags and paths depend on the platform.
 */
#include "foundation/system_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "platform/app.h"

namespace kova {
namespace {

namespace fs = std::filesystem;
using platform::Application;
using platform::PlatformKind;
using testing::FreshEngine;

// A file that cannot be opened reads as an empty text, so a test that must tell missing from empty
// has to ask fs::exists.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class Configuration : public FreshEngine {
 protected:
  void SetUp() override {
    FreshEngine::SetUp();
    SystemConfig::Reset();
  }
  void TearDown() override {
    SystemConfig::Reset();
    FreshEngine::TearDown();
  }
  // Chooses the platform before the store's first use, as the host does.
  void On(PlatformKind kind) {
    Application::SetPlatform(kind);
    // Drops anything the store worked out for the former platform. The caller still has to run
    // Init or the load.
    SystemConfig::Reset();
  }
  fs::path ShippedFile() const { return folders_.shipped / "syscfg.json"; }
  // The writable file's place outside the editor. In the editor it lies under
  // appData/OriginalResource.
  fs::path ExtFile() const { return folders_.writable / "extcfg.json"; }
  // Runs the load routine on the host until it calls back or has surely stopped.
  bool Load() {
    bool done = false;
    const platform::RoutineHandle load = host_->StartRoutine(SystemConfig::AsyncLoadCfg([&done] { done = true; }));
    // Waits for the routine and not for the callback, because a load that stops on an error never
    // calls back. `done` has to outlive the routine, which holds a reference to it.
    EXPECT_TRUE(StepUntil([&load] { return !load.IsRunning(); }));
    return done;
  }
  std::vector<std::string> Lines(std::string_view level) const {
    std::vector<std::string> found;
    for (const auto& line : captured_.Lines()) {
      // Keeps lines that begin with the bracketed level, so "Info" matches "[Info]" at the start
      // but not inside a message.
      if (line.rfind("[" + std::string(level) + "]", 0) == 0) found.push_back(line);
    }
    return found;
  }
};

TEST_F(Configuration, BeforeTheLoadTheFlagsHoldTheirFirstValuesAndLookupsRaise) {
  EXPECT_TRUE(SystemConfig::IsDebug());
  EXPECT_TRUE(SystemConfig::IsResFromAB());
  EXPECT_TRUE(SystemConfig::IsLuaFromAb());
  EXPECT_TRUE(SystemConfig::IsCfgFromAb());
  EXPECT_FALSE(SystemConfig::IsFirstInstall());
  // 0 is the value before a load. After one, a level of 0 or none reads as 1.
  EXPECT_EQ(SystemConfig::LogLv(), 0);
  EXPECT_EQ(SystemConfig::ResPathPackOut(), "");
  // Device identity comes from the system, not from the files, so it is available before a load.
  EXPECT_EQ(SystemConfig::deviceId(), platform::SystemInfo::Get().deviceUniqueIdentifier);
  EXPECT_EQ(SystemConfig::mMachine(), platform::SystemInfo::Get().deviceModel);
  EXPECT_EQ(SystemConfig::kovaUILib(), "KovaUI");
  EXPECT_EQ(SystemConfig::gameLib(), "GameLib");
  EXPECT_THROW(SystemConfig::GetSysCfg("AgentName"), platform::InvalidOperationException);
  EXPECT_THROW(SystemConfig::GetExtCfg("Account"), platform::InvalidOperationException);
  EXPECT_THROW(SystemConfig::ResVersion(), platform::InvalidOperationException);
  // Storing a value before the load raises, whereas the plain save below finds nothing to write
  // and returns quietly.
  EXPECT_THROW(SystemConfig::SaveExtCfg("Account", "a"), platform::InvalidOperationException);
  SystemConfig::SaveExtCfg();  // nothing to write
  EXPECT_FALSE(fs::exists(ExtFile()));
}

TEST_F(Configuration, DebugModeComesFromTheShippedFile) {
  struct Case {
    const char* syscfg;
    bool loads;
    bool isDebug;
  };
  // Booleans may be JSON booleans or texts, with case and outer blanks ignored. Null and absent
  // mean false, while a number raises and leaves the flag at its first value, true. The bad
  // AppVersion "1.2" fails after DebugMode has been read, so that case raises and still ends with
  // false.
  const Case cases[] = {
      {R"({"DebugMode":true})", true, true},     {R"({"DebugMode":"true"})", true, true},
      {R"({"DebugMode":" False "})", true, false}, {R"({})", true, false},
      {R"({"DebugMode":null})", true, false},    {R"({"DebugMode":1})", false, true},
      {R"({"AppVersion":"1.2"})", false, false},  {R"(["DebugMode"])", false, true},
      {"", false, true},                         {"{", false, true},
  };
  for (const Case& c : cases) {
    SystemConfig::Reset();
    if (c.loads) {
      SystemConfig::Init(c.syscfg);
    } else {
      EXPECT_ANY_THROW(SystemConfig::Init(c.syscfg)) << c.syscfg;
    }
    EXPECT_EQ(SystemConfig::IsDebug(), c.isDebug) << c.syscfg;
  }
}

TEST_F(Configuration, LookupsReadTextFormsAndTheCombinedLookupPrefersTheShippedValue) {
  // Has to be on disk before Init, which reads it along with the shipped text.
  Write(ExtFile(), R"({"Key":"abc","Both":"ext","AgentID":"a-ext","ServerID":"7","RoleID":"r"})");
  SystemConfig::Init(R"({"Key":"","Both":"x","Flag":true,"Count":12,"Nothing":null,"AgentID":"a-sys","AppVersion":"3"})");
  // An empty shipped value counts as absent, so the writable "abc" is used. For "Both" the shipped
  // "x" is not empty and wins.
  EXPECT_EQ(SystemConfig::GetAllCfg("Key"), "abc");
  EXPECT_EQ(SystemConfig::GetAllCfg("Both"), "x");
  // A JSON true turns into the text "True" with a capital letter, while null and absent both turn
  // into an empty text.
  EXPECT_EQ(SystemConfig::GetSysCfg("Flag"), "True");
  EXPECT_EQ(SystemConfig::GetSysCfg("Count"), "12");
  EXPECT_EQ(SystemConfig::GetSysCfg("Nothing"), "");
  EXPECT_EQ(SystemConfig::GetSysCfg("Absent"), "");
  EXPECT_EQ(SystemConfig::GetExtCfg("Both"), "ext");
  EXPECT_TRUE(SystemConfig::GetSysCfg<bool>("Flag"));
  EXPECT_EQ(SystemConfig::GetAllCfg<std::int32_t>("Count"), 12);
  // An absent number reads as 0, but a text that is present and is no number, such as "x", raises.
  EXPECT_EQ(SystemConfig::GetAllCfg<std::int32_t>("Absent"), 0);
  EXPECT_THROW(SystemConfig::GetAllCfg<std::int32_t>("Both"), platform::FormatException);
  EXPECT_EQ(SystemConfig::AgentID(), "a-sys");
  // Only the writable file has a ServerID here.
  EXPECT_EQ(SystemConfig::ServerID(), "7");
  EXPECT_EQ(SystemConfig::RoleId(), "r");
  EXPECT_EQ(SystemConfig::AppVersion(), 3);
  SystemConfig::SetAppVersion(9);
  // The getter still answers with the shipped 3 after the setter was given 9.
  EXPECT_EQ(SystemConfig::AppVersion(), 3);
}

TEST_F(Configuration, ResVersionPrefersANewerStoredVersion) {
  struct Case {
    const char* stored;  // null: no ResVersion in extcfg.json
    std::int32_t expected;
  };
  // The larger version wins: stored 120 beats the shipped 100, while 90, 0 and an absent value
  // give 100.
  const Case cases[] = {{"120", 120}, {"90", 100}, {"100", 100}, {nullptr, 100}, {"0", 100}};
  for (const Case& c : cases) {
    fs::remove(ExtFile());
    if (c.stored) Write(ExtFile(), std::string(R"({"ResVersion":")") + c.stored + "\"}");
    SystemConfig::Init(R"({"ResVersion":"100"})");
    EXPECT_EQ(SystemConfig::ResVersion(), c.expected) << (c.stored ? c.stored : "absent");
  }
  // Saved at once and as a text, and from then on 130 beats the shipped 100.
  SystemConfig::SaveResVersion("130");
  EXPECT_EQ(SystemConfig::ResVersion(), 130);
  EXPECT_EQ(platform::ParseJson(ReadText(ExtFile()))["ResVersion"], "130");
}

TEST_F(Configuration, LogLevelZeroOrAbsentReadsAsOne) {
  SystemConfig::Init("{}");
  EXPECT_EQ(SystemConfig::LogLv(), 1);
  SystemConfig::Init(R"({"LogLevel":"0"})");
  EXPECT_EQ(SystemConfig::LogLv(), 1);
  // The shipped file names no level, so the writable file's 8 is taken.
  Write(ExtFile(), R"({"LogLevel":"8"})");
  SystemConfig::Init("{}");
  EXPECT_EQ(SystemConfig::LogLv(), 8);  // through the combined lookup
}

TEST_F(Configuration, FirstInstallOutsideTheEditorSetsTheThreeFlagsInMemory) {
  SystemConfig::Init(R"({"DebugMode":true})");
  // A missing extcfg.json is what marks a first install. The three settings are then added as the
  // text "true".
  EXPECT_TRUE(SystemConfig::IsFirstInstall());
  EXPECT_EQ(SystemConfig::GetExtCfg("ResFromAB"), "true");
  EXPECT_EQ(SystemConfig::GetExtCfg("LuaFromAB"), "true");
  EXPECT_EQ(SystemConfig::GetExtCfg("CfgFromAB"), "true");
  EXPECT_TRUE(SystemConfig::IsCfgFromAb());
  EXPECT_FALSE(fs::exists(ExtFile()));  // written by the first save
  const auto info = Lines("Info");
  EXPECT_NE(std::find(info.begin(), info.end(), "[Info](09:05:03:7)-extcfg.json不存在" + ExtFile().string()), info.end());
  EXPECT_TRUE(Lines("Error").empty());

  // One save writes the whole writable store, so the three flags that so far existed only in
  // memory reach the file along with the OID.
  SystemConfig::SaveResOID("oid-1");
  EXPECT_EQ(platform::ParseJson(ReadText(ExtFile())),
            platform::ParseJson(R"({"ResFromAB":"true","LuaFromAB":"true","CfgFromAB":"true","OID":"oid-1"})"));
  EXPECT_EQ(ReadText(ExtFile()).find('\n'), std::string::npos);  // compact
}

TEST_F(Configuration, FirstInstallInsideTheEditorAddsNothing) {
  On(PlatformKind::Editor);
  SystemConfig::Init("{}");
  EXPECT_TRUE(SystemConfig::IsFirstInstall());
  EXPECT_EQ(SystemConfig::GetExtCfg("ResFromAB"), "");
  EXPECT_TRUE(SystemConfig::IsResFromAB());
  EXPECT_TRUE(SystemConfig::IsLuaFromAb());
  // Without a stored setting the configuration flag turns false in the editor, while the resource
  // and script flags stay true.
  EXPECT_FALSE(SystemConfig::IsCfgFromAb());
  EXPECT_TRUE(SystemConfig::GetExtCfg<bool>("ResFromAB"));  // the current flag stands in
  // Nothing was added or changed, so this save must not create a file.
  SystemConfig::SaveExtCfg();
  EXPECT_FALSE(fs::exists(folders_.appData / "OriginalResource/extcfg.json"));
}

TEST_F(Configuration, ADamagedWritableFileIsDeletedAndTheRunGoesOn) {
  // The second text is valid JSON but no object, and it is treated as damaged just like the first.
  for (const char* damaged : {"{not json", R"(["an","array"])"}) {
    SystemConfig::Reset();
    captured_.Clear();
    Write(ExtFile(), damaged);
    SystemConfig::Init(R"({"DebugMode":true})");
    EXPECT_FALSE(fs::exists(ExtFile())) << damaged;
    // A damaged file is not a first install, so the three settings are not added and the
    // configuration flag ends false, unlike after a missing file.
    EXPECT_FALSE(SystemConfig::IsFirstInstall()) << damaged;
    EXPECT_EQ(SystemConfig::GetExtCfg("ResFromAB"), "") << damaged;
    EXPECT_TRUE(SystemConfig::IsResFromAB()) << damaged;
    EXPECT_TRUE(SystemConfig::IsLuaFromAb()) << damaged;
    EXPECT_FALSE(SystemConfig::IsCfgFromAb()) << damaged;
    const auto errors = Lines("Error");
    ASSERT_EQ(errors.size(), 1u) << damaged;
    EXPECT_EQ(errors[0].rfind("[Error](09:05:03:7)-读取ExtSyscfgPath数据失败：", 0), 0u) << errors[0];
  }
}

TEST_F(Configuration, SavesAreAtomicAndOnlyWhenSomethingChanged) {
  Write(ExtFile(), R"({"Account":"old"})");
  SystemConfig::Init("{}");
  const std::string before = ReadText(ExtFile());

  // 4096 characters are far more than the 64 bytes allowed below, so the write is bound to fail.
  SystemConfig::SetAccount(std::string(4096, 'n'));
  EXPECT_EQ(SystemConfig::Account(), std::string(4096, 'n'));  // at once in memory
  EXPECT_EQ(ReadText(ExtFile()), before);                      // the file waits for a save
  {
    platform::testing::FileSizeLimit limit(64);
    EXPECT_THROW(SystemConfig::SaveExtCfg(), platform::IOException);
  }
  // The old content must survive a failed write whole, not cut off at the limit.
  EXPECT_EQ(ReadText(ExtFile()), before);
  EXPECT_EQ(platform::testing::FolderEntries(folders_.writable),
            (std::vector<std::string>{"extcfg.json", "logs", "res"}));  // no temporary file stays

  // The failed save must not clear the mark for unsaved changes, or the new account would never
  // reach the disk.
  SystemConfig::SaveExtCfg();  // still dirty: this one writes
  EXPECT_EQ(platform::ParseJson(ReadText(ExtFile()))["Account"], std::string(4096, 'n'));
  // With the file gone, a save that wrote needlessly would bring it back and be noticed.
  fs::remove(ExtFile());
  SystemConfig::SaveExtCfg();  // nothing changed since
  EXPECT_FALSE(fs::exists(ExtFile()));
}

TEST_F(Configuration, FoldersFollowTheRunningPlatform) {
  const std::string app = folders_.appData.string();
  const std::string data = folders_.writable.string();
  const std::string shipped = folders_.shipped.string();
  const std::string package = "jar:file://" + app + "!/assets";
  struct Case {
    const char* name;
    PlatformKind platform;
    std::string extcfg;  // the writable file's content
    bool debug;
    std::string syscfgPath, extPath, packIn, luaIn, jsonIn;
  };
  // On a device the packed paths come from the package or shipped folder. In a debug editor they
  // start at the app folder plus ResPath, so "/OriginalResource" gives
  // app/OriginalResource/android/res, while the script path leaves out android/res. A release
  // editor starts from the writable folder instead. With ResFromAB "false" only the JSON path
  // changes its form: it sits directly below ResPath.
  const Case cases[] = {
      {"android", PlatformKind::Android, "", true, package + "/syscfg.json", data + "/extcfg.json", package,
       package + "/luascript/luascript", package + "/json"},
      {"ios", PlatformKind::IOS, "", false, shipped + "/syscfg.json", data + "/extcfg.json", shipped,
       shipped + "/luascript/luascript", shipped + "/json"},
      {"editor with ResPath", PlatformKind::Editor, R"({"ResPath":"/OriginalResource"})", true,
       shipped + "/syscfg.json", app + "/OriginalResource/extcfg.json", app + "/OriginalResource/android/res",
       app + "/OriginalResource/luascript/luascript", app + "/OriginalResource/android/res/json"},
      {"editor, release: the writable folder", PlatformKind::Editor, R"({"ResPath":"/OriginalResource"})", false,
       shipped + "/syscfg.json", app + "/OriginalResource/extcfg.json", data + "/android/res",
       data + "/luascript/luascript", data + "/android/res/json"},
      {"editor, resources not from bundles", PlatformKind::Editor, R"({"ResPath":"/Res","ResFromAB":"false"})", true,
       shipped + "/syscfg.json", app + "/OriginalResource/extcfg.json", app + "/Res/android/res",
       app + "/Res/luascript/luascript", app + "/Res/json"},
  };
  for (const Case& c : cases) {
    On(c.platform);
    // Clears what the previous case left, so that the folder checks below prove this Init created
    // them and no old extcfg.json is read.
    fs::remove_all(folders_.writable / "res");
    fs::remove(ExtFile());
    fs::remove(folders_.appData / "OriginalResource/extcfg.json");
    // An empty content writes no file, so the two device cases run as first installs.
    if (!c.extcfg.empty()) Write(c.extPath, c.extcfg);
    SystemConfig::Init(c.debug ? R"({"DebugMode":true})" : "{}");
    const auto paths = SystemConfig::Paths();
    EXPECT_EQ(paths->SyscfgPath, c.syscfgPath) << c.name;
    EXPECT_EQ(paths->ExtSyscfgPath, c.extPath) << c.name;
    EXPECT_EQ(paths->ResPathPackIn, c.packIn) << c.name;
    EXPECT_EQ(paths->LuaFilePathPackIn, c.luaIn) << c.name;
    EXPECT_EQ(paths->JsonPathPackIn, c.jsonIn) << c.name;
    // RootPath ends with a slash, unlike the other folder paths, so joining a name to it needs no
    // separator.
    EXPECT_EQ(paths->RootPath, data + "/") << c.name;
    EXPECT_EQ(paths->LogPath, data + "/logs") << c.name;
    EXPECT_EQ(paths->DownPath, data + "/patch") << c.name;
    EXPECT_EQ(paths->ResPathPackOut, data + "/res") << c.name;
    EXPECT_EQ(paths->LuaFilePathPackOut, data + "/res/luascript/luascript") << c.name;
    EXPECT_EQ(paths->JsonPathPackOut, data + "/res/json") << c.name;
    EXPECT_TRUE(fs::is_directory(paths->LuaFilePathPackOut)) << c.name;
    EXPECT_TRUE(fs::is_directory(paths->JsonPathPackOut)) << c.name;
    EXPECT_EQ(SystemConfig::GetPlatForm(), platform::PlatformKindName(c.platform)) << c.name;
    EXPECT_EQ(SystemConfig::IsAndroid(), c.platform == PlatformKind::Android) << c.name;
    EXPECT_EQ(SystemConfig::IsIOS(), c.platform == PlatformKind::IOS) << c.name;
    EXPECT_EQ(SystemConfig::IsEditor(), c.platform == PlatformKind::Editor) << c.name;
  }
}

TEST_F(Configuration, PathWritesPublishANewSnapshotAndHeldOnesStayWhole) {
  SystemConfig::Init(R"({"DebugMode":true})");
  // A held snapshot is never changed in place. A setter publishes a new one, so a reader that
  // keeps this pointer sees one consistent set of paths.
  const auto held = SystemConfig::Paths();
  SystemConfig::SetResPathPackOut("/elsewhere/res");
  EXPECT_EQ(SystemConfig::ResPathPackOut(), "/elsewhere/res");
  EXPECT_EQ(SystemConfig::Paths()->ResPathPackOut, "/elsewhere/res");
  EXPECT_EQ(held->ResPathPackOut, folders_.writable.string() + "/res");
  // Paths that were not written carry over into the new snapshot.
  EXPECT_EQ(SystemConfig::Paths()->LogPath, held->LogPath);
  // A written extcfg.json path outlasts the next Init, which reads from it, whereas ResPathPackOut
  // is worked out afresh and loses "/elsewhere/res".
  SystemConfig::SetExtSyscfgPath((folders_.writable / "other.json").string());
  SystemConfig::Init(R"({"DebugMode":true})");  // reads the written path
  EXPECT_EQ(SystemConfig::ResPathPackOut(), folders_.writable.string() + "/res");
  const auto info = Lines("Info");
  EXPECT_NE(std::find(info.begin(), info.end(),
                      "[Info](09:05:03:7)-extcfg.json不存在" + (folders_.writable / "other.json").string()),
            info.end());
}

TEST_F(Configuration, TheLoadRecordsDeviceDataAndSetsUpScreenAndLogger) {
  // The size must be set before Init, which records the resolution as a text.
  platform::testing::SetScreenSize(1920, 1080);
  SystemConfig::Init(R"({"AgentName":"agent","ResVersion":"42"})");  // a release build
  EXPECT_EQ(SystemConfig::deviceName(), platform::SystemInfo::Get().deviceName);
  EXPECT_EQ(SystemConfig::operatingSystem(), platform::SystemInfo::Get().operatingSystem);
  EXPECT_EQ(SystemConfig::systemMemorySize(), platform::SystemInfo::Get().systemMemorySize);
  EXPECT_EQ(SystemConfig::resolution(), "1920x1080");
  EXPECT_EQ(platform::Screen::SleepTimeout(), platform::Screen::kNeverSleep);
  EXPECT_EQ(Application::TargetFrameRate(), 60);

  // DebugMode is absent, so this is a release build, and Info lines are masked from the game
  // console.
  EXPECT_FALSE(GLog::HasLogLevel(LogShowType::GameConsole, LogLevel::Info));  // release masks
  GLog::SetCrashReportType();
  // The type is put together from AgentName and ResVersion, so it can only be set after the load.
  EXPECT_EQ(GLog::GetCrashReportType(), "agent【外服】 资源版本号@42");
}

TEST_F(Configuration, IsSimpleFollowsTheShippedLanguage) {
  struct Case {
    const char* syscfg;
    bool simple;
  };
  // An absent or empty language counts as simple, just like "chinese_s".
  const Case cases[] = {{"{}", true}, {R"({"Lang":""})", true}, {R"({"Lang":"chinese_s"})", true},
                        {R"({"Lang":"english"})", false}};
  for (const Case& c : cases) {
    SystemConfig::Init(c.syscfg);
    EXPECT_EQ(SystemConfig::IsSimple(), c.simple) << c.syscfg;
  }
}

TEST_F(Configuration, TheRoutineHostIsForgottenWhenItIsDestroyed) {
  EXPECT_EQ(SystemConfig::main(), nullptr);
  // The host is registered but not owned: destroying its game object must leave null here and not
  // a dangling pointer.
  SystemConfig::Setmain(host_);
  EXPECT_EQ(SystemConfig::main(), host_);
  platform::Object::DestroyImmediate(host_->gameObject());
  EXPECT_EQ(SystemConfig::main(), nullptr);
}

TEST_F(Configuration, OnAndroidTheLoadReadsTheShippedFileThroughTheUrlReader) {
  Write(ShippedFile(), R"({"DebugMode":true,"AgentName":"kova"})");
  bool done = false;
  host_->StartRoutine(SystemConfig::AsyncLoadCfg([&done] { done = true; }));
  EXPECT_FALSE(done);  // the URL reader answers in a later frame
  ASSERT_TRUE(StepUntil([&done] { return done; }));
  EXPECT_EQ(SystemConfig::GetSysCfg("AgentName"), "kova");
  const std::string url = Application::PackageUrl() + "/syscfg.json";
  const auto info = Lines("Info");
  // Only the first three lines and the last are fixed. Others may come between them, so the count
  // is a lower bound.
  ASSERT_GE(info.size(), 4u);
  // The order matters: the shipped file is announced and finished before the writable one is
  // begun, and the closing line comes last.
  EXPECT_EQ(info.front(), "[Info](09:05:03:7)-初始化系统配置：syscfg.json：\n\n" + url);
  EXPECT_EQ(info[1], "[Info](09:05:03:7)-初始化完毕：syscfg.json：\n\n{\"DebugMode\":true,\"AgentName\":\"kova\"}");
  EXPECT_EQ(info[2], "[Info](09:05:03:7)-初始化额外配置：extcfg.json：\n\n" + ExtFile().string());
  EXPECT_EQ(info.back(), "[Info](09:05:03:7)-SystemConfig全部初始化完毕.");
}

TEST_F(Configuration, AShippedFileThatIsMissingOrNoJsonStopsTheLoad) {
  struct Case {
    const char* name;
    PlatformKind platform;
    const char* content;  // null: no file
  };
  // The platform picks the way the file is read: Android goes through the URL reader and iOS reads
  // the disk. Both must fail alike, for a missing file as for an unreadable one.
  const Case cases[] = {
      {"missing, read through the URL reader", PlatformKind::Android, nullptr},
      {"not JSON, read through the URL reader", PlatformKind::Android, "syscfg"},
      {"missing, read from the disk", PlatformKind::IOS, nullptr},
      {"empty, read from the disk", PlatformKind::IOS, ""},
  };
  for (const Case& c : cases) {
    // Also resets the store, so values from an earlier case cannot hide a failed load.
    On(c.platform);
    captured_.Clear();
    fs::remove(ShippedFile());
    if (c.content) Write(ShippedFile(), c.content);
    EXPECT_FALSE(Load()) << c.name;
    const auto errors = Lines("Error");
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_EQ(errors[0].rfind("[Error](09:05:03:7)-初始化系统配置失败：", 0), 0u) << errors[0];
    // The store must stay unloaded after a failure, so lookups raise and do not answer with empty
    // texts.
    EXPECT_THROW(SystemConfig::GetSysCfg("x"), platform::InvalidOperationException) << c.name;
  }
  // The good case on the disk, for comparison: the callback runs in the first step.
  On(PlatformKind::IOS);
  Write(ShippedFile(), "{}");
  bool done = false;
  host_->StartRoutine(SystemConfig::AsyncLoadCfg([&done] { done = true; }));
  // A disk read needs no frame to pass, so the callback has already run when StartRoutine returns.
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace kova
