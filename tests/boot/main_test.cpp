/*
 * Runs the boot sequence against a temporary folder tree and fake platform seams, and checks what
 * it leaves behind. A case writes the shipped and stored configuration, creates the boot object
 * with Launcher, then steps frames until a condition holds. Reports and seam calls are recorded as
 * text in one shared list, so the order of the boot's steps can be compared as well as their
 * presence. The wipe cases skip the frame loop and call the resource cleanup on Main directly.
 * Settings such as the platform, the update check and the game entry type must be in place before
 * the boot object is stepped.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "boot/main/launcher.h"
#include "boot/main/main.h"
#include "boot_fixture.h"
#include "platform/reflection.h"

namespace kova::testing {
namespace {

using namespace platform;
namespace fs = std::filesystem;

// Stands in for the game entry the runtime registers under "Assets.Script.KovaGame".
class FakeGameEntry : public Behaviour {};

// Registers the stand-in once per process: ctest runs every case in a process of its own, so
// only the cases that ask for it see it.
void RegisterFakeGameEntry() {
  // The static initializer runs the lambda on the first call only. The lookup inside it keeps an
  // entry type that is already registered under this name from being registered a second time.
  static const bool registered = [] {
    if (Types::Find(Main::kGameEntryType) == nullptr) {
      Types::Register<FakeGameEntry, Behaviour>(Main::kGameEntryType, "BootTests");
    }
    return true;
  }();
  (void)registered;
}

// A file that can't be opened reads as empty text, so a missing file shows up as a failed
// comparison and not as an exception.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Creates the missing parent folders first, because the stream would not. An existing file is
// replaced whole, which lets a case rewrite extcfg.json halfway through.
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Replaces the reporting and start-up seams with recorders. A report becomes "report", the step
// and the type in one string, for example "report 10101 loseCode"; its payload is dropped. The
// recorders hold a pointer to the fixture, so they must not be called after it is gone.
class MainTest : public BootFixture {
 protected:
  void SetUp() override {
    BootFixture::SetUp();
    BootServices::SetSendLose([this](const std::string& step, const std::optional<Json>&, const std::string& type) {
      events_.push_back("report " + step + " " + type);
    });
    BootSeams::SetStartReportSender([this] { events_.push_back("sender started"); });
    BootSeams::SetInstallFirstStepTable([this] { events_.push_back("step table"); });
    BootSeams::SetSendDeviceLog([this] { events_.push_back("device log"); });
  }
  // The extra text is spliced in just before the closing brace, so it has to begin with a comma,
  // as in ,"OID":"oid-1".
  void WriteSyscfg(const std::string& extra = "") {
    WriteFile(folders_.shipped / "syscfg.json",
              R"({"DebugMode":"true","AppVersion":"100","ResVersion":"3","Lang":"chinese_s")" + extra + "}");
  }
  // The first scene's boot object with Launcher; Main arrives on its first frame.
  GameObject* Boot() {
    GameObject* boot = GameObject::Create("Launcher");
    boot->AddComponent<Launcher>();
    return boot;
  }
  Main* NewMain() { return GameObject::Create("boot")->AddComponent<Main>(); }
  ApkLoading& Loading() { return *Single<ApkLoading>::Instance(); }
  bool HasEntry(GameObject* boot) { return boot->GetComponent<FakeGameEntry>() != nullptr; }

  std::vector<std::string> events_;
};

TEST_F(MainTest, WakingWritesTheBannerAndHostsRoutines) {
  Main* main = NewMain();
  // The first banner line is 23 + 10 + 23 = 56 characters wide, the same as the row of stars below
  // it.
  EXPECT_TRUE(Logged(std::string(23, '*') + "game_start" + std::string(23, '*') + "\n" + std::string(56, '*')));
  EXPECT_EQ(SystemConfig::main(), main);
  EXPECT_TRUE(CrashAgent::ExceptionHandlerEnabled());
  // Destroys at once, without waiting for a frame, so the next line can already check that
  // SystemConfig let go of its pointer to Main.
  Object::DestroyImmediate(main->gameObject());
  EXPECT_EQ(SystemConfig::main(), nullptr);
}

TEST_F(MainTest, LauncherKeepsItsObjectAndAddsMainOnItsFirstFrame) {
  GameObject* boot = Boot();
  EXPECT_EQ(boot->GetComponent<Main>(), nullptr);
  StepFrames(1);
  EXPECT_NE(boot->GetComponent<Main>(), nullptr);
  EXPECT_EQ(boot->scene().name(), "DontDestroyOnLoad");
}

TEST_F(MainTest, MainTicksTheLoopEveryFrame) {
  NewMain();
  int ticks = 0;
  LoopManager::AddToFrame(Key("count"), MakeCallback("Test", "Count", [&] { ++ticks; }));
  StepFrames(4);
  EXPECT_EQ(ticks, 4);  // registered before the first tick: applied there and run in it
}

TEST_F(MainTest, TheScreenRatioChoosesWhatTheRootMatches) {
  // The first two sizes sit on either side of the switch: 1334/750 is about 1.779 and gives 0,
  // 1335/750 is exactly 1.78 and gives 1. Portrait 750x1334 (0.56) stays at 0 and 2400x1080 (2.22)
  // gives 1.
  const std::vector<std::tuple<int, int, float>> cases = {{1334, 750, 0}, {1335, 750, 1}, {750, 1334, 0}, {2400, 1080, 1}};
  Main* main = NewMain();
  for (const auto& [width, height, match] : cases) {
    Screen::SetSize(width, height);
    main->CreateBackgoundCamera();
    EXPECT_EQ(scaler_->matchWidthOrHeight(), match) << width << "x" << height;
  }
  GameObject* cameraObject = GameObject::Find("BackgoundCamera");
  ASSERT_NE(cameraObject, nullptr);
  Camera* camera = cameraObject->GetComponent<Camera>();
  EXPECT_EQ(camera->cullingMask(), 0);
  EXPECT_EQ(camera->clearFlags(), CameraClearFlags::SolidColor);
  EXPECT_TRUE(camera->orthographic());
  EXPECT_EQ(camera->depth(), -10);
}

class OidWipeTest : public MainTest {
 protected:
  // Sets up an earlier run: the stored file holds one identity and ResVersion 7, the shipped
  // configuration another identity and ResVersion 3. Old files lie at two depths so that a wipe
  // has to recurse.
  void Prepare(const std::string& shippedOid, const std::string& storedOid) {
    fs::create_directories(folders_.writable);
    WriteFile(folders_.writable / "extcfg.json", R"({"OID":")" + storedOid + R"(","ResVersion":"7","Account":"a"})");
    WriteFile(folders_.writable / "res/ui/old.ab", "old");
    WriteFile(folders_.writable / "res/json/deep/old.json", "{}");
    LoadConfig(R"({"DebugMode":"true","AppVersion":"100","ResVersion":"3","OID":")" + shippedOid + R"("})");
  }
};

TEST_F(OidWipeTest, ANewPackageIdentityWipesTheDownloadsAndKeepsTheFolders) {
  Prepare("oid-2", "oid-1");
  NewMain()->DelOldRes();
  EXPECT_FALSE(fs::exists(folders_.writable / "res/ui/old.ab"));
  EXPECT_FALSE(fs::exists(folders_.writable / "res/json/deep/old.json"));
  EXPECT_TRUE(fs::is_directory(folders_.writable / "res/ui"));
  EXPECT_TRUE(fs::is_directory(folders_.writable / "res/json/deep"));
  EXPECT_TRUE(fs::is_directory(SystemConfig::LuaFilePathPackOut()));
  EXPECT_TRUE(fs::is_directory(SystemConfig::JsonPathPackOut()));
  const Json stored = ParseJson(ReadFile(folders_.writable / "extcfg.json"));
  EXPECT_EQ(stored["OID"], "oid-2");
  // The stored version falls back from 7 to the shipped 3, since the downloads that made it 7 are
  // gone. Keys unrelated to the package, such as Account, survive.
  EXPECT_EQ(stored["ResVersion"], "3");
  EXPECT_EQ(stored["Account"], "a");
}

TEST_F(OidWipeTest, AnEmptyOrEqualIdentityTouchesNothing) {
  // Comparing the whole text of extcfg.json also catches a rewrite that would only change its
  // layout.
  for (const auto& [shipped, stored] : std::vector<std::pair<std::string, std::string>>{{"", "oid-1"}, {"oid-1", "oid-1"}}) {
    Prepare(shipped, stored);
    const std::string before = ReadFile(folders_.writable / "extcfg.json");
    NewMain()->DelOldRes();
    EXPECT_EQ(ReadFile(folders_.writable / "extcfg.json"), before) << shipped;
    EXPECT_TRUE(fs::exists(folders_.writable / "res/ui/old.ab")) << shipped;
  }
}

TEST_F(OidWipeTest, TheWipeNeverFollowsALinkOutOfTheWritableFolder) {
  const fs::path outside = root_ / "outside";
  WriteFile(outside / "keep.txt", "mine");
  Prepare("oid-2", "oid-1");
  // One link to a folder and one to a file, because a recursive delete meets them differently.
  // Neither target may lose its content, while ordinary files beside the links are still removed.
  fs::create_directory_symlink(outside, folders_.writable / "res/linked");
  fs::create_symlink(outside / "keep.txt", folders_.writable / "res/keep-link.txt");
  NewMain()->DelOldRes();
  EXPECT_EQ(ReadFile(outside / "keep.txt"), "mine");
  EXPECT_FALSE(fs::exists(folders_.writable / "res/ui/old.ab"));

  // A resource folder that is itself a link elsewhere is not wiped at all.
  fs::remove_all(folders_.writable / "res");
  fs::create_directory_symlink(outside, folders_.writable / "res");
  // The first wipe stored oid-2, so oid-1 is put back here. Otherwise both identities would be
  // equal and the second call would return without reaching the link check.
  WriteFile(folders_.writable / "extcfg.json", R"({"OID":"oid-1"})");
  SystemConfig::Init(R"({"DebugMode":"true","AppVersion":"100","OID":"oid-2"})");
  NewMain()->DelOldRes();
  EXPECT_EQ(ReadFile(outside / "keep.txt"), "mine");
}

TEST_F(MainTest, TheEditorRoadGoesStraightToTheGameEntry) {
  RegisterFakeGameEntry();
  Application::SetPlatform(PlatformKind::Editor);
  WriteSyscfg(R"(,"OID":"oid-1")");
  BundlePacker::Pack("sample/bundles", folders_.writable / "android/res");
  fs::create_directories(folders_.appData / "OriginalResource");  // where the editor keeps extcfg.json
  bool updateAsked = false;
  // The callback only sets a flag and never continues the boot, so reaching the entry proves that
  // the editor path does not depend on it.
  BootSeams::SetCheckUpdate([&](std::function<void()>) { updateAsked = true; });
  GameObject* boot = Boot();
  ASSERT_TRUE(StepUntil([&] { return HasEntry(boot); }));
  EXPECT_FALSE(updateAsked);
  EXPECT_TRUE(Loading().IsLoading());
  EXPECT_EQ(Loading().txtCenter()->text(), "启动中(此过程不消耗流量)");
  EXPECT_EQ(Loading().txtTip()->text(), "初始化主程序");
  EXPECT_FALSE(Loading().ObjBottom()->activeSelf());
  // The text joins AppVersion 100 and ResVersion 3 from syscfg.json behind a leading "0.".
  EXPECT_EQ(Loading().txtVersion()->text(), "Version 0.100.3");
  EXPECT_NE(Loading().BackGround()->texture(), nullptr);
  // The old-resource steps come before the step table; then the rest in the boot's order.
  const std::vector<std::string> expected = {"report 10102 loseCode", "report 10103 loseCode", "sender started",
                                             "step table",            "device log",            "report 10101 loseCode",
                                             "report 10201 loseCode"};
  EXPECT_EQ(events_, expected);
  EXPECT_EQ(Application::TargetFrameRate(), 60);
  EXPECT_EQ(Screen::SleepTimeout(), Screen::kNeverSleep);
  StepFrames(70);
  EXPECT_FLOAT_EQ(Loading().loadBar()->value(), 0.1f);
}

TEST_F(MainTest, OnAndroidTheUpdateCheckDecidesWhenTheGameStarts) {
  RegisterFakeGameEntry();
  WriteSyscfg();
  PackSampleBundles();
  std::function<void()> enterGame;
  // Keeps the continuation instead of calling it, which leaves the moment of the start to the
  // test. The five frames stepped later show that the boot does not go on by itself.
  BootSeams::SetCheckUpdate([&](std::function<void()> enter) { enterGame = std::move(enter); });
  GameObject* boot = Boot();
  ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(enterGame); }));
  StepFrames(5);
  EXPECT_FALSE(HasEntry(boot));
  EXPECT_EQ(Loading().txtCenter()->text(), "正在检查更新");
  EXPECT_EQ(Loading().txtTip()->text(), "检查资源更新");
  enterGame();
  // No frame is stepped in between: the continuation adds the entry component before it returns.
  EXPECT_TRUE(HasEntry(boot));
  EXPECT_EQ(SystemConfig::deviceId(), SystemInfo::Get().deviceUniqueIdentifier);  // read through the Java side
  EXPECT_FALSE(JavaSide::CallsOf("GetSystemInfo").empty());
}

TEST_F(MainTest, WithoutAnUpdateCheckLinkedTheGameStartsAtOnce) {
  RegisterFakeGameEntry();
  WriteSyscfg();
  PackSampleBundles();
  GameObject* boot = Boot();
  ASSERT_TRUE(StepUntil([&] { return HasEntry(boot); }));
  EXPECT_TRUE(Logged("no update check linked"));
}

TEST_F(MainTest, AFailingUpdateCheckReportsItsCodeAndStaysOnTheLoadingScreen) {
  RegisterFakeGameEntry();
  WriteSyscfg();
  PackSampleBundles();
  BootSeams::SetCheckUpdate([](std::function<void()>) { throw InvalidOperationException("no network"); });
  GameObject* boot = Boot();
  // The emptiness test comes first because back() on an empty vector is undefined. The ten frames
  // after this give a late start the chance to show itself.
  ASSERT_TRUE(StepUntil([&] { return !events_.empty() && events_.back() == "report 10205 loseCode"; }));
  StepFrames(10);
  EXPECT_FALSE(HasEntry(boot));
  EXPECT_TRUE(Loading().IsLoading());
  EXPECT_TRUE(Logged("no network"));
}

TEST_F(MainTest, AMissingStartUpBundleStopsBeforeTheLoadingScreen) {
  WriteSyscfg();
  PackSampleBundles();
  fs::remove(folders_.shipped / "ui/1firstres/prefabs/1firstres.ab");
  Boot();
  // The pack-in path being filled in is the sign that the boot has got past its path setup; the 30
  // frames then leave room for the loading screen to appear if it were going to.
  ASSERT_TRUE(StepUntil([&] { return SystemConfig::Paths()->ResPathPackIn != ""; }));
  StepFrames(30);
  EXPECT_EQ(Loading().loading(), nullptr);
  EXPECT_EQ(std::count(events_.begin(), events_.end(), "report 10201 loseCode"), 0);
}

TEST_F(MainTest, AMissingGameEntryTypeIsLoggedAndNothingStarts) {
  // A registration lasts for the whole process, so when the cases share one process an earlier
  // case may have added the entry type, and this one could not observe its absence.
  if (AssemblyLoader::Instance()->GetDefType(Main::kGameEntryType) != nullptr) {
    GTEST_SKIP() << "a game entry is registered in this process";
  }
  WriteSyscfg();
  PackSampleBundles();
  GameObject* boot = Boot();
  ASSERT_TRUE(StepUntil([&] { return Logged("程序集找不到KovaGame，请检查下dll是否加载完成"); }));
  EXPECT_EQ(boot->components().size(), 3u);  // the transform, Launcher and Main
}

}  // namespace
}  // namespace kova::testing
