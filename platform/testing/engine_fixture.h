// The engine fixture: a fresh engine per test, with the engine's real clock a manual one, so
// nothing depends on how fast the machine runs. Part of the test harness (platform/testing.h).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine.h"

namespace kova::platform::testing {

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
