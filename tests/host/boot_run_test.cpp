// The host booting the sample as scripts/run does: the sample's bundles packed into a shipped
// folder, the first scene loaded, frames stepped until the loading screen shows and the boot
// reaches the game entry.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "boot/boot.h"
#include "boot/main/main.h"
#include "boot/screens/apk_loading.h"
#include "foundation/glog.h"
#include "host/client/client_host.h"
#include "host/client/first_scene.h"
#include "platform/android.h"
#include "platform/app.h"
#include "platform/bundles/bundle_packer.h"
#include "platform/reflection.h"
#include "platform/reflection/components_by_name.h"
#include "platform/testing.h"

namespace kova::host {
namespace {

using namespace kova::platform;
namespace fs = std::filesystem;

class BootRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAppServices();
    Console::Reset();
    GLog::Reset();
    shipped_ = temp_ / "shipped";
    fs::create_directories(shipped_);
    fs::copy("sample", shipped_, fs::copy_options::recursive);
    BundlePacker::Pack("sample/bundles", shipped_);
    GLog::SetattackDebugConsoleLog([this](const std::string& line, LogLevel) {
      std::lock_guard guard(lock_);
      lines_.push_back(line);
    });
  }
  void TearDown() override {
    boot::ResetState();
    GLog::Reset();
    Console::Reset();
    ResetAppServices();
  }
  ClientOptions Options(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--shipped", shipped_.string(), "--data", (temp_ / "data").string(), "--fast"};
    args.insert(args.end(), extra.begin(), extra.end());
    return ParseClientOptions(args);
  }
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
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      client.engine().Tick(1.0 / 60);
      std::this_thread::yield();
    }
    return true;
  }

  testing::TempFolder temp_;
  fs::path shipped_;
  std::mutex lock_;
  std::vector<std::string> lines_;
};

TEST_F(BootRunTest, TheSampleBootsToTheLoadingScreenAndTheGameEntry) {
  ClientHost client(Options());
  SceneManager::LoadScene(kFirstSceneName);
  GameObject* boot = GameObject::Find(kBootObjectName);
  ASSERT_NE(boot, nullptr);
  ApkLoading& loading = *Single<ApkLoading>::Instance();
  const bool entryRegistered = Types::Find(Main::kGameEntryType) != nullptr;
  ASSERT_TRUE(TickUntil(client, [&] {
    return entryRegistered ? GetComponent(*boot, Main::kGameEntryType) != nullptr
                           : Logged("程序集找不到KovaGame，请检查下dll是否加载完成");
  }));
  EXPECT_TRUE(loading.IsLoading());
  EXPECT_EQ(loading.txtVersion()->text(), "Version 0.100.1");
  EXPECT_NE(loading.BackGround()->texture(), nullptr);
  EXPECT_TRUE(Logged("ApkLoading tip: 初始化主程序"));
  // Without a game entry nothing else moves the bar: it reaches the boot's 10%. With one, the
  // entry drives the bar from its first frame on.
  if (!entryRegistered) ASSERT_TRUE(TickUntil(client, [&] { return loading.txtProgress()->text() == "10%"; }));
  // The boot read the device through the simulated Java side.
  EXPECT_FALSE(JavaSide::CallsOf("GetSystemInfo").empty());
}

TEST_F(BootRunTest, TheDeviceFileAnswersTheJavaSide) {
  const fs::path device = temp_ / "device.json";
  std::ofstream(device) << R"({"systemInfo": {"deviceModel": "Test Phone"},
    "java": {"com.kovaline.comsdk.utils.KVGClientUtil": {"getBatterLevel": 42,
                                                         "GetSystemInfo": {"1": "device-from-file"}}}})";
  ClientHost client(Options({"--device", device.string()}));
  EXPECT_EQ(SystemInfo::Get().deviceModel, "Test Phone");
  AndroidJavaObject util = AndroidJavaClass("com.kovaline.comsdk.utils.KVGClientUtil").CallStatic<AndroidJavaObject>("getInstance");
  EXPECT_EQ(util.Call<std::int32_t>("getBatterLevel"), 42);
  EXPECT_EQ(util.Call<std::string>("GetSystemInfo", {std::int32_t{1}}), "device-from-file");
}

TEST_F(BootRunTest, ABadDeviceFileNamesTheFileAndTheKey) {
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
      ADD_FAILURE() << content;
    } catch (const DeviceFileException& e) {
      EXPECT_NE(e.Message().find(device.string()), std::string::npos) << e.Message();
      EXPECT_NE(e.Message().find(key), std::string::npos) << e.Message();
    }
  }
}

}  // namespace
}  // namespace kova::host
