// HttpFixture: a fresh engine, loop, logger and configuration for the boot tests, with a local
// HTTP server as the event-log service ("Log" and "NLog" of the shipped configuration) and the
// test signing settings. Log lines are captured; Pump runs main-thread work until a condition
// holds. Every reporter, the sender and WebHttp are fresh before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "boot/http/web_http.h"
#include "boot/report/game_send_lose.h"
#include "boot/report/lose_code_first_const.h"
#include "boot/report/send_lose_to_server.h"
#include "boot/report/send_lose_util.h"
#include "foundation/boot_services.h"
#include "foundation/glog.h"
#include "foundation/loop_manager.h"
#include "foundation/signing_settings.h"
#include "foundation/system_config.h"
#include "http_server/local_http_server.h"
#include "platform/app.h"
#include "platform/console.h"
#include "platform/engine.h"
#include "platform/http.h"
#include "platform/testing.h"
#include "boot/boot_seams.h"

namespace kova::testing {

inline constexpr const char* kTestAppKey = "bootTestAppKey001";

class HttpFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetAppServices();
    platform::MainThreadQueue::Clear();
    folders_ = platform::testing::PointFoldersAt(root_);
    platform::testing::SetPlatform(platform::PlatformKind::Android);
    platform::testing::SetWallClock({2024, 3, 9, 9, 5, 3, 0}, 480);
    GLog::Reset();
    GLog::SetattackDebugConsoleLog([this](const std::string& line, LogLevel) {
      std::lock_guard guard(lock_);
      lines_.push_back(line);
    });
    engine_ = std::make_unique<platform::Engine>();
    LoopManager::Dispose();
    ResetReporting();
    LoadConfig(true);
    SigningSettings::Apply(std::string(R"({"RouterSign":"boot-test-router","RouterUrlSign":"boot-test-url",)") +
                           R"("AppKey":")" + kTestAppKey + R"(",)" + R"("SwapTable":)" + Table() + "}");
  }
  void TearDown() override {
    ResetReporting();
    SigningSettings::Reset();
    SystemConfig::Reset();
    LoopManager::Dispose();
    engine_.reset();
    platform::MainThreadQueue::Clear();
    GLog::Reset();
    platform::Console::Reset();
    platform::ResetAppServices();
  }

  // The shipped configuration with the server as both event-log endpoints, and extra members.
  void LoadConfig(bool debug, const std::string& extra = "") {
    SystemConfig::Reset();
    SystemConfig::Init(std::string(R"({"DebugMode":)") + (debug ? "true" : "false") + R"(,"Log":")" +
                       server_.Url("/log") + R"(","NLog":")" + server_.Url("/nlog") + "\"" + extra + "}");
    SystemConfig::SetIsDebug(debug);
  }

  // Runs main-thread work (the loop's queue) until `done` holds; false after 10 s.
  bool Pump(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      time_ += 1.0f / 60;
      engine_->SetTime(time_);
      LoopManager::Loop();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // Runs main-thread work for a while (to show that nothing more arrives).
  void PumpFor(std::chrono::milliseconds duration) { Pump([] { return false; }, duration); }

  std::vector<std::string> Lines() const {
    std::lock_guard guard(lock_);
    return lines_;
  }
  // The index of the first captured line that holds `text`, or -1.
  int LineWith(const std::string& text) const {
    const auto lines = Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
  }

  LocalHttpServer server_;

 private:
  static std::string Table() {
    std::string rows = "[[1";
    for (int p = 2; p <= 64; ++p) rows += (p == 33 ? "],[" : ",") + std::to_string(p);
    return rows + "]]";
  }
  static void ResetReporting() {
    SendLoseToServer::DestroyInstance();
    SendLoseToServer::ResetWaits();
    WebHttp::Reset();
    GameSendLose::Reset();
    SendLoseUtil::Reset();
    LoseCodeFirstConst::Reset();
    BootServices::Reset();
    BootSeams::Reset();
  }

  platform::testing::TempFolder root_;
  platform::testing::AppFolders folders_;
  std::unique_ptr<platform::Engine> engine_;
  float time_ = 0;
  mutable std::mutex lock_;
  std::vector<std::string> lines_;
};

}  // namespace kova::testing
