// The host booting the sample as scripts/run does: the sample's bundles packed into a shipped
// folder, the first scene loaded, frames stepped until the loading screen shows and the boot
// reaches the game entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "boot/boot.h"
#include "boot/main/main.h"
#include "boot/report/game_send_lose.h"
#include "boot/report/send_lose_to_server.h"
#include "boot/report/send_lose_util.h"
#include "boot/screens/apk_loading.h"
#include "foundation/glog.h"
#include "foundation/system_config.h"
#include "boot/update/http_mass_load.h"
#include "boot/update/update_manager.h"
#include "host/client/client_host.h"
#include "host/client/first_scene.h"
#include "http_server/local_http_server.h"
#include "platform/android.h"
#include "platform/app.h"
#include "platform/bundles/bundle_packer.h"
#include "platform/files.h"
#include "platform/reflection.h"
#include "platform/reflection/components_by_name.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/graphics/raw_image.h"
#include "platform/testing.h"

namespace kova::host {
namespace {

using namespace kova::platform;
namespace fs = std::filesystem;

// Fixture that gives each test its own shipped folder, a local update service and a capture of the
// log. The boot keeps its state in process-wide singletons, so SetUp and TearDown both reset them.
// A ClientHost is a local of the test body and is therefore already destroyed when TearDown runs.
class BootRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The resets come first, so that nothing left by an earlier test in this process is still in
    // place when the log hook is installed below.
    ForgetReports();
    ResetAppServices();
    Console::Reset();
    GLog::Reset();
    shipped_ = temp_ / "shipped";
    fs::create_directories(shipped_);
    fs::copy("sample", shipped_, fs::copy_options::recursive);
    // Packing follows the copy because it adds to the same folder. Both use paths relative to the
    // working directory, so the tests must run from the folder that holds sample.
    BundlePacker::Pack("sample/bundles", shipped_);
    // The update check asks a local service, which has nothing to update.
    update_.Reply("/client_api/GetAgentConfig.php", 200, R"({"code":"0"})");
    // This edits the syscfg.json that the copy above put in place, and it has to happen before a
    // test builds its ClientHost.
    PointRouterAt(update_.Url(""));
    // The hook captures this, so it must not be called once the fixture is gone.
    GLog::SetattackDebugConsoleLog([this](const std::string& line, LogLevel) {
      std::lock_guard guard(lock_);
      lines_.push_back(line);
    });
  }
  void TearDown() override {
    UpdateManager::DestroyInstance();
    HttpMassLoad::Reset();
    boot::ResetState();
    ForgetReports();
    GLog::Reset();
    Console::Reset();
    ResetAppServices();
  }
  // Rewrites the Router entry in the shipped configuration by plain text search. The spacing and
  // value in from must match the sample's file exactly: if find returns npos, replace throws
  // std::out_of_range and the test fails in SetUp.
  void PointRouterAt(const std::string& router) {
    const fs::path file = shipped_ / "syscfg.json";
    std::ifstream in(file);
    std::string syscfg{std::istreambuf_iterator<char>(in), {}};
    // The text is already in memory, and the reader is closed before the same file is truncated
    // for writing.
    in.close();
    const std::string from = R"("Router": "http://127.0.0.1:18080")";
    syscfg.replace(syscfg.find(from), from.size(), R"("Router": ")" + router + "\"");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a host can read it.
    std::ofstream(file) << syscfg;
  }
  // The extra arguments go after the fixed ones. The data folder lies inside temp_, so a test does
  // not start from data another test has written.
  ClientOptions Options(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--shipped", shipped_.string(), "--data", (temp_ / "data").string(), "--fast"};
    args.insert(args.end(), extra.begin(), extra.end());
    return ParseClientOptions(args);
  }
  // Matches a part of a line, so callers need not know any prefix. It searches everything logged
  // since SetUp, under the lock that the hook takes too.
  bool Logged(const std::string& part) {
    std::lock_guard guard(lock_);
    for (const auto& line : lines_) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
  // Frames until `done`, with the workers (the URL reader) running in between; false after 10 s.
  static bool TickUntil(ClientHost& client, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the deadline, so nothing is stepped when it already holds,
    // and a condition met by the last tick still counts.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // Each frame is given a fixed sixtieth while the deadline runs on real time, so the number
      // of frames stepped depends on the machine.
      client.engine().Tick(1.0 / 60);
      std::this_thread::yield();
    }
    return true;
  }

  // The configuration, the reporter and its sender start afresh (a boot's reports go once per
  // run, to the endpoint of the configuration it loads).
  static void ForgetReports() {
    SystemConfig::Reset();
    SendLoseToServer::DestroyInstance();
    GameSendLose::Reset();
    SendLoseUtil::Reset();
  }

  // Members are destroyed in reverse order, so the folder outlives the update server and the
  // captured lines.
  platform::testing::TempFolder temp_;
  kova::testing::LocalHttpServer update_;
  fs::path shipped_;
  // Guards lines_, which the log hook appends to and Logged reads.
  std::mutex lock_;
  std::vector<std::string> lines_;
};

TEST_F(BootRunTest, TheSampleBootsToTheLoadingScreenAndTheGameEntry) {
  ClientHost client(Options());
  SceneManager::LoadScene(kFirstSceneName);
  GameObject* boot = GameObject::Find(kBootObjectName);
  ASSERT_NE(boot, nullptr);
  ApkLoading& loading = *Single<ApkLoading>::Instance();
  // Whether the game entry type is linked into this binary decides how the boot can end. With it,
  // the entry component must appear on the boot object; without it, the boot must log that
  // KovaGame cannot be found and ask whether its dll was loaded.
  const bool entryRegistered = Types::Find(Main::kGameEntryType) != nullptr;
  ASSERT_TRUE(TickUntil(client, [&] {
    return entryRegistered ? GetComponent(*boot, Main::kGameEntryType) != nullptr
                           : Logged("程序集找不到KovaGame，请检查下dll是否加载完成");
  }));
  // Reaching the entry does not close the loading screen.
  EXPECT_TRUE(loading.IsLoading());
  EXPECT_EQ(loading.txtVersion()->text(), "Version 0.100.1");
  EXPECT_NE(loading.BackGround()->texture(), nullptr);
  // The tip says that the main program is being initialised.
  EXPECT_TRUE(Logged("ApkLoading tip: 初始化主程序"));
  // Without a game entry nothing else moves the bar: it reaches the boot's 10%. With one, the
  // entry drives the bar from its first frame on.
  if (!entryRegistered) ASSERT_TRUE(TickUntil(client, [&] { return loading.txtProgress()->text() == "10%"; }));
  // The boot read the device through the simulated Java side.
  EXPECT_FALSE(JavaSide::CallsOf("GetSystemInfo").empty());
}

// What a screenshot of the booting sample shows: the loading screen's picture, not a black or
// uniform frame. Its background is a vertical gradient, so the screen's left edge at mid-height
// shows the picture's colour at mid-height.
TEST_F(BootRunTest, TheScreenShowsTheLoadingScreensPicture) {
  ClientHost client(Options());
  SceneManager::LoadScene(kFirstSceneName);
  ApkLoading& loading = *Single<ApkLoading>::Instance();
  // The order of the conditions matters: the background is checked for null before its texture is
  // asked for.
  ASSERT_TRUE(TickUntil(client, [&] {
    return loading.IsLoading() && loading.BackGround() != nullptr && loading.BackGround()->texture() != nullptr;
  }));
  // The texture may have been set during the last tick, so one more frame is stepped for the
  // renderer to draw it.
  client.engine().Tick(1.0 / 60);
  const FrameBuffer& frame = FrameRenderer::Get().ScreenFrame();
  ASSERT_EQ(frame.width(), Screen::Width());
  ASSERT_EQ(frame.height(), Screen::Height());
  // A single pixel that differs from the first one in any channel proves that the frame is not
  // uniform.
  const Color32 first = frame.pixels().front();
  EXPECT_TRUE(std::any_of(frame.pixels().begin(), frame.pixels().end(), [&](const Color32& c) {
    return c.r != first.r || c.g != first.g || c.b != first.b;
  }));
  auto* picture = dynamic_cast<Texture2D*>(loading.BackGround()->texture());
  ASSERT_NE(picture, nullptr);
  const Color expected = picture->GetPixelBilinear(0.5f, 0.5f);
  // Four pixels in from the left, at half the height: on a 750-pixel-high screen that is row 375.
  // The picture is sampled at its horizontal centre instead, which is fine because its colour
  // changes only vertically.
  const Color32 shown = frame.Pixel(4, frame.height() / 2);
  // Picture channels run from 0 to 1 and screen channels from 0 to 255. The tolerance of 12 is
  // about five percent of that range.
  EXPECT_NEAR(shown.r, expected.r * 255, 12);
  EXPECT_NEAR(shown.g, expected.g * 255, 12);
  EXPECT_NEAR(shown.b, expected.b * 255, 12);
  // With a tolerance of 12, a black screen could still pass against a very dark picture. The sum
  // must exceed 30, which is an average above 10 per channel.
  EXPECT_GT(int{shown.r} + shown.g + shown.b, 30) << "the screen is black where the picture is";
}

TEST_F(BootRunTest, TheBootsFunnelStepsReachTheEventLogService) {
  // A second server, apart from the fixture's update service, so that its request list holds only
  // what is sent to the log endpoint.
  kova::testing::LocalHttpServer server;
  server.ReplyToPost("/nlog", 200);
  std::string syscfg = ReadWholeFile((shipped_ / "syscfg.json").string());
  syscfg.replace(syscfg.find("http://127.0.0.1:18080/nlog"), std::strlen("http://127.0.0.1:18080/nlog"), server.Url("/nlog"));
  // Written before the ClientHost is built, so that the boot loads the changed endpoint.
  std::ofstream(shipped_ / "syscfg.json", std::ios::binary | std::ios::trunc) << syscfg;
  ClientHost client(Options());
  SceneManager::LoadScene(kFirstSceneName);
  // Searches every request body received so far, so two fragments may come from different posts.
  const auto received = [&](const std::string& part) {
    for (const auto& request : server.Requests()) {
      if (request.body.find(part) != std::string::npos) return true;
    }
    return false;
  };
  // Reports arrive while frames are being stepped, so the test polls for both. On a timeout the
  // message gives the number of posts and the URL the sender was using.
  ASSERT_TRUE(TickUntil(client, [&] {
    return received(R"("step":"10101")") && received(R"("log_type":"log_activation")");
  })) << server.RequestCount() << " posts to " << SendLoseToServer::Instance()->RouterUrl();
  EXPECT_TRUE(received(R"("step_name":"启动流失率统计")"));
  EXPECT_TRUE(received(R"("step":"10102","step_name":" ")"));  // before the step table
  EXPECT_TRUE(received(R"("app_key":"kovaSampleAppKey1")"));
}

TEST_F(BootRunTest, TheDeviceFileAnswersTheJavaSide) {
  const fs::path device = temp_ / "device.json";
  // The file must be complete before the host is built, because the values are expected as soon as
  // the constructor returns. No frame is stepped in this test.
  std::ofstream(device) << R"({"systemInfo": {"deviceModel": "Test Phone"},
    "java": {"com.kovaline.comsdk.utils.KVGClientUtil": {"getBatterLevel": 42,
                                                         "GetSystemInfo": {"1": "device-from-file"}}}})";
  ClientHost client(Options({"--device", device.string()}));
  EXPECT_EQ(SystemInfo::Get().deviceModel, "Test Phone");
  AndroidJavaObject util = AndroidJavaClass("com.kovaline.comsdk.utils.KVGClientUtil").CallStatic<AndroidJavaObject>("getInstance");
  EXPECT_EQ(util.Call<std::int32_t>("getBatterLevel"), 42);
  // A plain value such as 42 answers the call directly, while a nested object is looked up by
  // argument: the integer 1 selects the entry under "1".
  EXPECT_EQ(util.Call<std::string>("GetSystemInfo", {std::int32_t{1}}), "device-from-file");
}

TEST_F(BootRunTest, ABadDeviceFileNamesTheFileAndTheKey) {
  // Each case pairs a file's content with the text the error must contain. Malformed JSON has no
  // key to name, so the first case repeats the file name.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"not json", "device.json"},
      {R"({"systemInfo": {"deviceModel": 5}})", "deviceModel"},
      {R"({"java": {"com.kovaline.comsdk.utils.KVGClientUtil": {"getBatterLevel": "full"}}})", "getBatterLevel"},
  };
  const fs::path device = temp_ / "device.json";
  for (const auto& [content, key] : cases) {
    std::ofstream(device, std::ios::trunc) << content;
    try {
      ClientHost client(Options({"--device", device.string()}));
      // Reached only when the constructor accepts the bad file. An exception of another type is
      // not caught here and fails the test as well.
      ADD_FAILURE() << content;
    } catch (const DeviceFileException& e) {
      EXPECT_NE(e.Message().find(device.string()), std::string::npos) << e.Message();
      EXPECT_NE(e.Message().find(key), std::string::npos) << e.Message();
    }
  }
}

}  // namespace
}  // namespace kova::host
