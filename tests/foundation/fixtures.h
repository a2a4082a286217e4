// Fixtures of the foundation tests: a fresh logger over a temporary data folder with a fixed
// local time, a fresh loop over a fresh engine's settable clock, its error lines captured, and a
// fresh engine with the application folders and a routine host, and that engine with the host
// as the configuration store's routine host and the store loaded.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/glog.h"
#include "foundation/loop_manager.h"
#include "foundation/signing_settings.h"
#include "foundation/system_config.h"
#include "platform/app.h"
#include "platform/console.h"
#include "platform/crash.h"
#include "platform/engine.h"
#include "platform/testing.h"

namespace kova::testing {

// Lines the in-game console hook received, from any thread.
class CapturedLines {
 public:
  void Add(const std::string& line, LogLevel level) {
    std::lock_guard guard(lock_);
    lines_.push_back(line);
    levels_.push_back(level);
  }
  std::vector<std::string> Lines() const {
    std::lock_guard guard(lock_);
    return lines_;
  }
  void Clear() {
    std::lock_guard guard(lock_);
    lines_.clear();
    levels_.clear();
  }
  std::vector<LogLevel> Levels() const {
    std::lock_guard guard(lock_);
    return levels_;
  }

 private:
  mutable std::mutex lock_;
  std::vector<std::string> lines_;
  std::vector<LogLevel> levels_;
};

class FreshLogger : public ::testing::Test {
 protected:
  static constexpr platform::LocalDateTime kMorning{2024, 3, 9, 9, 5, 3, 7};

  void SetUp() override {
    platform::ResetAppServices();
    platform::Application::SetWritableDataFolder(data_.Path().string());
    SetLocalTime(kMorning);
    UsePlatform(platform::PlatformKind::Android);
  }
  void TearDown() override {
    GLog::Reset();
    platform::CrashAgent::Reset();
    platform::Console::Reset();
    platform::ResetAppServices();
  }
  void SetLocalTime(const platform::LocalDateTime& local) { platform::testing::SetWallClock(local, 0); }
  // A fresh engine console, crash agent and logger on `kind`, its masks by InitLog.
  void UsePlatform(platform::PlatformKind kind, GLogConfig config = {}) {
    platform::Console::Reset();
    platform::CrashAgent::Reset();
    platform::Application::SetPlatform(kind);
    GLog::Reset();
    if (config.IsDebug || config.AgentName || config.ResVersion) {
      GLog::SetConfigSource(std::move(config));
      GLog::InitLog();
    }
    GLog::SetattackDebugConsoleLog([this](const std::string& line, LogLevel level) { captured_.Add(line, level); });
  }
  std::filesystem::path LogRoot() const { return data_.Path() / "logs"; }

  platform::testing::TempFolder data_;
  CapturedLines captured_;
};

class FreshLoop : public FreshLogger {
 protected:
  void SetUp() override {
    FreshLogger::SetUp();
    engine_ = std::make_unique<platform::Engine>();
    LoopManager::Dispose();
    SetClock(0);
  }
  void TearDown() override {
    LoopManager::Dispose();
    engine_.reset();
    FreshLogger::TearDown();
  }
  // Time::time, which the loop reads.
  void SetClock(float seconds) { engine_->SetTime(seconds); }
  void Tick(float seconds) {
    SetClock(seconds);
    LoopManager::Loop();
  }
  // The error lines the loop logged so far.
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const auto& line : captured_.Lines()) {
      if (line.rfind("[Error]", 0) == 0) errors.push_back(line);
    }
    return errors;
  }

 private:
  std::unique_ptr<platform::Engine> engine_;
};

// Any behaviour hosts routines; this one is the tests' stand-in for boot's component.
class RoutineHost : public platform::Behaviour {};

// A fresh logger and a fresh engine, the three application folders in a temporary directory and
// a routine host object. Frames advance the engine clock by 1/60 s.
class FreshEngine : public FreshLogger {
 protected:
  void SetUp() override {
    FreshLogger::SetUp();
    platform::MainThreadQueue::Clear();
    engine_ = std::make_unique<platform::Engine>();
    folders_ = platform::testing::PointFoldersAt(root_);
    host_ = platform::GameObject::Create("host")->AddComponent<RoutineHost>();
  }
  void TearDown() override {
    engine_.reset();
    platform::MainThreadQueue::Clear();
    FreshLogger::TearDown();
  }
  void StepFrames(int count = 1) {
    for (int i = 0; i < count; ++i) engine_->Tick(1.0 / 60);
  }
  // Steps frames until `done` holds, letting worker threads (the URL reader's) run in between;
  // false when it never comes (a hung worker).
  bool StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      StepFrames();
      std::this_thread::yield();
    }
    return true;
  }

  platform::testing::TempFolder root_;
  platform::testing::AppFolders folders_;
  std::unique_ptr<platform::Engine> engine_;
  RoutineHost* host_ = nullptr;
};

// FreshEngine with the routine host as SystemConfig::main(), on Android: LoadConfig reads a
// shipped configuration, so the folders are those of a first install (shipped files through
// the package URL, downloads under data/res), a debug build unless told otherwise (its log lines
// reach the captured console). The signing settings are cleared after the test.
class ConfiguredEngine : public FreshEngine {
 protected:
  void SetUp() override {
    FreshEngine::SetUp();
    SystemConfig::Reset();
    SystemConfig::Setmain(host_);
  }
  void TearDown() override {
    SystemConfig::Reset();
    SigningSettings::Reset();
    FreshEngine::TearDown();
  }
  void LoadConfig(const std::string& syscfg = R"({"DebugMode":true})") { SystemConfig::Init(syscfg); }
};

}  // namespace kova::testing
