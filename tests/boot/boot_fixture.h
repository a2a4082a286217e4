// The boot tests' fixture: a fresh engine on Android over temporary folders, with the logger's
// lines captured, the boot's singletons, seams and bridges fresh, the root canvas "UIRoot" in
// the scene, and helpers to pack the sample's first-package bundles into the shipped folder, to
// load a configuration and to step frames until something holds.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "boot/boot.h"
#include "boot/boot_seams.h"
#include "boot/main/first_res_manager.h"
#include "boot/screens/apk_loading.h"
#include "boot/screens/system_alert.h"
#include "boot/sdk/sdk_callback.h"
#include "boot/sdk/sdk_interface.h"
#include "foundation/assembly_loader.h"
#include "foundation/boot_services.h"
#include "foundation/glog.h"
#include "foundation/lang_util_first.h"
#include "foundation/loop_manager.h"
#include "foundation/signing_settings.h"
#include "foundation/simple_load_ab_res.h"
#include "foundation/system_config.h"
#include "platform/android.h"
#include "platform/app.h"
#include "platform/bundles/bundle_packer.h"
#include "platform/console.h"
#include "platform/crash.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/testing.h"
#include "platform/ui.h"

namespace kova::testing {

// Any behaviour hosts routines: the stand-in for Main where a test drives one piece alone.
class BootRoutineHost : public platform::Behaviour {};

class BootFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetAppServices();
    platform::Console::Reset();
    platform::CrashAgent::Reset();
    platform::MainThreadQueue::Clear();
    platform::Application::SetPlatform(platform::PlatformKind::Android);
    GLog::Reset();
    GLog::SetattackDebugConsoleLog([this](const std::string& line, LogLevel) {
      std::lock_guard guard(lock_);
      lines_.push_back(line);
    });
    ResetBoot();
    engine_ = std::make_unique<platform::Engine>();
    folders_ = platform::testing::PointFoldersAt(root_);
    MakeUIRoot();
  }
  void TearDown() override {
    ResetBoot();
    engine_.reset();
    platform::MainThreadQueue::Clear();
    GLog::Reset();
    platform::CrashAgent::Reset();
    platform::Console::Reset();
    platform::ResetAppServices();
  }

  // Every singleton and slot the boot touches, fresh.
  static void ResetBoot() {
    Single<ApkLoading>::DestroyInstance();
    Single<SystemAlert>::DestroyInstance();
    Single<FirstResManager>::DestroyInstance();
    Single<SimpleLoadAbRes>::DestroyInstance();
    Single<AssemblyLoader>::DestroyInstance();
    SDKInterface::DestroyInstance();
    SDKCallback::UnregisterLuaCallback();
    BootServices::Reset();
    BootSeams::Reset();
    LoopManager::Dispose();
    SystemConfig::Reset();
    SigningSettings::Reset();
    LangUtilFirst::Reset();
  }

  // The scene's root canvas, as the first scene has it.
  void MakeUIRoot() {
    platform::GameObject* uiRoot = platform::GameObject::Create("UIRoot");
    uiRoot->AddComponent<platform::RectTransform>();
    uiRoot->AddComponent<platform::Canvas>();
    scaler_ = uiRoot->AddComponent<platform::CanvasScaler>();
  }

  // A routine host set as SystemConfig::main and the configuration loaded from `syscfg`.
  void LoadConfig(const std::string& syscfg = R"({"DebugMode":"true","AppVersion":"100","ResVersion":"3"})") {
    host_ = platform::GameObject::Create("host")->AddComponent<BootRoutineHost>();
    SystemConfig::Setmain(host_);
    SystemConfig::Init(syscfg);
  }

  // The sample's bundles packed into the shipped folder (the package's assets on Android).
  void PackSampleBundles() { platform::BundlePacker::Pack("sample/bundles", folders_.shipped); }

  void StepFrames(int count = 1) {
    for (int i = 0; i < count; ++i) engine_->Tick(1.0 / 60);
  }
  // Steps frames until `done` holds, letting worker threads run in between; false after 10 s.
  bool StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      StepFrames();
      std::this_thread::yield();
    }
    return true;
  }

  std::vector<std::string> Lines() const {
    std::lock_guard guard(lock_);
    return lines_;
  }
  bool Logged(const std::string& part) const {
    for (const auto& line : Lines()) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  platform::testing::TempFolder root_;
  platform::testing::AppFolders folders_;
  std::unique_ptr<platform::Engine> engine_;
  platform::CanvasScaler* scaler_ = nullptr;
  BootRoutineHost* host_ = nullptr;

 private:
  mutable std::mutex lock_;
  std::vector<std::string> lines_;
};

}  // namespace kova::testing
