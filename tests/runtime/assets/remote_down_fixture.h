// The remote bundles' fixture: a configured engine (folders in a temporary directory), a fresh
// RemoteDown and downloader, a local HTTP server as the resource server, the test seam that fills
// the manager's bundle table, and a pump that runs frames and the loop until a condition holds.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "boot/update/http_loader.h"
#include "boot/update/http_mass_load.h"
#include "foundation/loop_manager.h"
#include "foundation/md5_util.h"
#include "foundation/system_config.h"
#include "http_server/local_http_server.h"
#include "platform/app.h"
#include "runtime/assets/remote_down.h"
#include "runtime/assets/remote_load.h"
#include "tests/foundation/fixtures.h"
#include "tests/runtime/assets/remote_down_testing.h"

namespace kova {

namespace testing {

class RemoteDownFixture : public ConfiguredEngine {
 protected:
  void SetUp() override {
    ConfiguredEngine::SetUp();
    engine_->SetRealClock([this] { return realTime_; });
    LoopManager::Dispose();
    HttpMassLoad::Reset();
    HttpLoader::SetTimeoutForTests(400);
    RemoteDown::DestroyInstance();
    RemoteLoad::DestroyInstance();
    Configure("2");
  }
  void TearDown() override {
    RemoteDown::DestroyInstance();
    RemoteLoad::DestroyInstance();
    HttpMassLoad::Reset();
    HttpLoader::SetTimeoutForTests(HttpLoader::DEFAULT_TIMEOUT);
    LoopManager::Dispose();
    platform::PlayerPrefs::Reset();
    ConfiguredEngine::TearDown();
  }

  // The shipped configuration of a package of `appType`, resource version 105, the local server
  // as the resource server, and the download folder present.
  void Configure(const std::string& appType) {
    LoadConfig(R"({"DebugMode":true,"AppType":")" + appType + R"(","ResVersion":"105"})");
    SystemConfig::SetresStaticAddr(server_.Url("/cdn"));
    std::filesystem::create_directories(SystemConfig::DownPath());
    Down().InitConfig();
  }
  RemoteDown& Down() { return *RemoteDown::Instance(); }
  void AddRes(const std::string& abName, const std::string& md5, std::int32_t version = 0) {
    RemoteResVo vo;
    vo.abName = abName;
    vo.md5 = md5;
    vo.version = version;
    RemoteDownTesting::AddRes(Down(), vo);
  }
  // Serves `bytes` as the bundle's file and lists it with their MD5.
  void ServeRes(const std::string& abName, const std::string& bytes, std::int32_t version) {
    server_.ServeBytes("/cdn/" + abName, bytes);
    AddRes(abName, Md5Util::CreateMd5(bytes), version);
  }
  std::filesystem::path Res(const std::string& abName) const { return std::filesystem::path(SystemConfig::ResPathPackOut()) / abName; }
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // Runs frames with the loop until `done` holds; false after 10 s.
  bool Pump(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  void Frame() {
    realTime_ += 1.0 / 60;
    StepFrames();
    LoopManager::Loop();
  }
  bool Logged(const std::string& part) const {
    for (const auto& line : captured_.Lines()) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  LocalHttpServer server_;
  double realTime_ = 0;
};

}  // namespace testing
}  // namespace kova
