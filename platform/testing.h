// Test harness of the platform layer (test builds and tools only): temporary folders and the
// engine fixture with frame stepping and settable clocks. The engine's real clock is a manual
// one under the fixture, so nothing depends on how fast the machine runs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine.h"

namespace kova::platform::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A fresh engine per test, with the engine console (handlers, output, recent lines) and the
// main-thread queue cleared first; the engine is destroyed after the test.
class EngineFixture : public ::testing::Test {
 public:
  static constexpr double kFrameTime = 1.0 / 60;

 protected:
  void SetUp() override;
  void TearDown() override;

  Engine& engine() { return *engine_; }
  // Runs `count` frames of `frameTime` seconds each; the real clock advances with them.
  void StepFrames(int count = 1, double frameTime = kFrameTime);
  // Time::time and Time::unscaledTime.
  void SetEngineTime(double seconds) { engine_->SetTime(seconds); }
  // Time::realtimeSinceStartup.
  void SetRealTime(double seconds) { realTime_ = seconds; }
  double realTime() const { return realTime_; }

 private:
  std::unique_ptr<Engine> engine_;
  double realTime_ = 0;
};

}  // namespace kova::platform::testing
