/*
 * Covers the process-wide services around the game: platform and folders, quit hooks, opened URLs,
 * quality, screen and device information. They hold static state that lasts from one test to the
 * next, so the tests start from a known state, either through the shared fixture or by calling
 * Reset themselves. The last test changes several services at once and checks that a single reset
 * returns them to their defaults.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/app.h"
#include "platform/testing.h"

namespace kova::platform {
namespace {

using testing::AppServicesFixture;

class ApplicationTest : public AppServicesFixture {};

TEST_F(ApplicationTest, ShippedDataFolderIsThePackageUrlOnAndroidOnly) {
  struct Case {
    PlatformKind kind;
    std::string shipped;
    bool editor;
  };
  // On Android the shipped files sit inside the package, so their folder is a jar URL built from
  // the application data path.
  const std::string package = "jar:file://" + folders_.appData.string() + "!/assets";
  const Case cases[] = {
      {PlatformKind::Android, package, false},
      {PlatformKind::IOS, folders_.shipped.string(), false},
      {PlatformKind::Editor, folders_.shipped.string(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(PlatformKindName(c.kind));
    testing::SetPlatform(c.kind);
    EXPECT_EQ(Application::ShippedDataFolder(), c.shipped);
    EXPECT_EQ(Application::IsEditor(), c.editor);
    // Name and kind must convert into each other without loss.
    EXPECT_EQ(ParsePlatformKind(PlatformKindName(c.kind)), c.kind);
    // Every platform's shipped data folder reads through the URL reader.
    EXPECT_EQ(UrlReader::LocalPath(c.shipped + "/syscfg.json"), folders_.shipped / "syscfg.json");
  }
  // The enumerator's spelling is not the name the parser accepts, and an unknown name gives
  // nullopt instead of an exception.
  EXPECT_EQ(ParsePlatformKind("Android"), std::nullopt);
}

TEST_F(ApplicationTest, FolderTextsLoseTheirTrailingSeparator) {
  Application::SetWritableDataFolder("/data/game/");
  Application::SetApplicationDataPath("/");
  EXPECT_EQ(Application::WritableDataFolder(), "/data/game");
  EXPECT_EQ(Application::PackageUrl(), "jar:file:///!/assets");
}

TEST_F(ApplicationTest, QuitTellsEveryHookOnce) {
  int first = 0, second = 0;
  // Hooks are keyed by address. The two variables have equal values but different addresses, so
  // they count as two owners.
  const int keyA = 0, keyB = 0;
  Application::OnQuitRequested(&keyA, [&] { throw InvalidOperationException("hook failed"); });
  Application::OnQuitRequested(&keyA, [&] { ++first; });  // replaces the failing one
  Application::OnQuitRequested(&keyB, [&] {
    ++second;
    throw InvalidOperationException("late hook failed");
  });
  EXPECT_FALSE(Application::QuitRequested());
  Application::Quit();
  // The second request must not run the hooks again, which the counts of 1 below confirm.
  Application::Quit();
  EXPECT_TRUE(Application::QuitRequested());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  auto recent = Console::Recent();
  // One entry shows two things: the replaced hook never ran, and the exception of the late hook
  // was logged instead of leaving Quit.
  ASSERT_EQ(recent.size(), 1u);
  EXPECT_EQ(recent[0].type, LogType::Exception);
  EXPECT_NE(recent[0].text.find("late hook failed"), std::string::npos);

  Application::Reset();
  // The reset has already dropped this key, so removing it again must do no harm.
  Application::RemoveQuitHook(&keyA);
  Application::Quit();
  EXPECT_EQ(first, 1);  // hooks went with the reset
}

TEST_F(ApplicationTest, OpenUrlIsRecordedAndWrittenToTheConsole) {
  Application::OpenUrl("https://store.example/app");
  EXPECT_EQ(Application::OpenedUrls(), std::vector<std::string>{"https://store.example/app"});
  auto recent = Console::Recent();
  ASSERT_EQ(recent.size(), 1u);
  EXPECT_EQ(recent[0].text, "Open URL: https://store.example/app");
  EXPECT_EQ(recent[0].type, LogType::Log);
}

// Levels are indexes into the list of names. By default they run from 0, "Low", to 2, "High",
// which is also the starting level.
TEST(QualityTest, LevelsClampAtBothEnds) {
  Quality::Reset();
  EXPECT_EQ(Quality::LevelName(), "High");
  Quality::IncreaseLevel();
  EXPECT_EQ(Quality::Level(), 2);
  Quality::SetLevel(-4);
  EXPECT_EQ(Quality::LevelName(), "Low");
  Quality::DecreaseLevel();
  EXPECT_EQ(Quality::Level(), 0);
  Quality::SetLevel(1);
  // With a single name left, level 1 would point past the end of the list, so it falls to 0.
  Quality::SetNames({"Only"});
  EXPECT_EQ(Quality::Level(), 0);
  // An empty list would leave no valid level at all, so it is refused.
  EXPECT_THROW(Quality::SetNames({}), ArgumentException);
  Quality::Reset();
}

TEST(ScreenTest, SizeChecksAndResolutionText) {
  Screen::Reset();
  testing::SetScreenSize(1920, 1080);
  EXPECT_EQ(Screen::CurrentResolutionText(), "1920 x 1080 @ 60Hz");
  // A width of zero is refused, and the call's false for full screen has not taken effect either.
  EXPECT_THROW(Screen::SetResolution(0, 100, false), ArgumentOutOfRangeException);
  EXPECT_TRUE(Screen::FullScreen());
  Screen::SetResolution(800, 600, false);
  EXPECT_EQ(Screen::Width(), 800);
  EXPECT_FALSE(Screen::FullScreen());
  EXPECT_EQ(Screen::SleepTimeout(), Screen::kSystemSleepSetting);
  Screen::SetSleepTimeout(Screen::kNeverSleep);
  EXPECT_EQ(Screen::SleepTimeout(), Screen::kNeverSleep);
  // This test has no fixture to clean up, so it restores the defaults itself.
  Screen::Reset();
}

class SystemInfoTest : public AppServicesFixture {};

TEST_F(SystemInfoTest, DeviceFileSetsTheFieldsItNames) {
  const auto file = temp_ / "device.json";
  // The same file also carries a "java" section for another reader. It is skipped here, while
  // unknown names inside "systemInfo" are errors.
  std::ofstream(file) << R"({
    "java": {"GetSystemInfo": {"1": "ignored here"}},
    "systemInfo": {"deviceModel": "Pixel Test", "systemMemorySize": 6144, "deviceType": "Desktop",
                   "graphicsDeviceName": "GPU X"}
  })";
  SystemInfo::LoadFile(file.string());
  const DeviceInfo& info = SystemInfo::Get();
  EXPECT_EQ(info.deviceModel, "Pixel Test");
  EXPECT_EQ(info.systemMemorySize, 6144);
  EXPECT_EQ(info.deviceType, DeviceType::Desktop);
  EXPECT_EQ(info.graphicsDeviceName, "GPU X");
  // Comparing with a default-constructed DeviceInfo keeps the check valid if the default itself
  // changes.
  EXPECT_EQ(info.processorCount, DeviceInfo{}.processorCount);  // not named: default
}

TEST_F(SystemInfoTest, BadDeviceFilesChangeNothing) {
  struct Case {
    const char* json;
    const char* error;
  };
  // The expected texts are fragments of the message. 3000000000 is a valid integer but exceeds the
  // 32-bit limit of 2147483647, so it gets its own error, distinct from the one for text.
  const Case cases[] = {
      {R"({"systemInfo": {"deviceModle": "typo"}})", "unknown systemInfo field \"deviceModle\""},
      {R"({"systemInfo": {"processorCount": "8"}})", "must be an integer"},
      {R"({"systemInfo": {"processorCount": 3000000000}})", "out of range"},
      {R"({"systemInfo": {"deviceType": "Phone"}})", "unknown deviceType"},
      {R"({"systemInfo": [1]})", "must be an object"},
      {"{", "not valid JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      SystemInfo::Parse(c.json);
      ADD_FAILURE() << "no exception";
    } catch (const FormatException& e) {
      EXPECT_NE(e.Message().find(c.error), std::string::npos) << e.Message();
    }
  }
  EXPECT_THROW(SystemInfo::LoadFile((temp_ / "absent.json").string()), IOException);
  // No rejected text, nor the absent file, replaced the default information.
  EXPECT_EQ(SystemInfo::Get().deviceModel, DeviceInfo{}.deviceModel);
}

TEST_F(ApplicationTest, ResetAppServicesMakesEverythingFresh) {
  testing::SetPlatform(PlatformKind::IOS);
  Application::SetTargetFrameRate(30);
  Clipboard::SetText("copied");
  PlayerPrefs::SetInt("a", 1);
  testing::SetWallClock({2020, 1, 1}, 60);
  // The press is still waiting for a frame at this point, so the reset has to clear pending events
  // as well as visible state.
  Input::PressKey(KeyCode::Escape);
  ResetAppServices();
  EXPECT_EQ(Application::Platform(), PlatformKind::Android);
  EXPECT_EQ(Application::TargetFrameRate(), -1);
  EXPECT_EQ(Application::WritableDataFolder(), "");
  EXPECT_EQ(Clipboard::Text(), "");
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  // The fixed clock of 2020 is gone and the time comes from the system again.
  EXPECT_NE(WallClock::Now().local.year, 2020);
  // Only a new frame would bring a leftover press to light, so it has to begin before the check.
  Input::BeginFrame();
  EXPECT_FALSE(Input::KeyDown(KeyCode::Escape));
}

}  // namespace
}  // namespace kova::platform
