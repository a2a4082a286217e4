// Test harness for the application services: a fixture with fresh services and folders in a
// temporary directory, and helpers that set the platform, screen, wall clock and input the
// way a device would. Main thread; include through platform/testing.h.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "platform/app.h"
#include "platform/testing/temp_folder.h"

namespace kova::platform::testing {

// The three folders of a test run, all existing and set on Application.
struct AppFolders {
  std::filesystem::path writable;  // root/"data"
  std::filesystem::path shipped;   // root/"shipped" (the package's assets on Android)
  std::filesystem::path appData;   // root/"app"
};
AppFolders PointFoldersAt(const TempFolder& root);

void SetPlatform(PlatformKind kind);
void SetScreenSize(int width, int height);

// Fixes the wall clock at `local` as shown in a zone `utcOffsetMinutes` ahead of UTC.
void SetWallClock(const LocalDateTime& local, int utcOffsetMinutes);

// A key pressed and released before the next frame: down and up in that frame.
void TapKey(KeyCode key);
// From the next frame on, exactly `count` fingers are down (ids 0 to count - 1), counting
// from the touches of this frame.
void SetTouchCount(int count);

// The platform's part of one frame: the main-thread queue drained, then the input step.
void StepAppFrame();

// Drains the main-thread queue until `done` answers true, waiting for worker threads in
// between without sleeping; false when `limit` passes first (a hung worker, not a slow one).
bool RunMainThreadQueueUntil(const std::function<bool()>& done,
                             std::chrono::milliseconds limit = std::chrono::seconds(10));

// Fresh application services, engine console and main-thread queue before and after each
// test, the calling thread marked as the main thread, the folders in a temporary directory
// and the platform Android.
class AppServicesFixture : public ::testing::Test {
 protected:
  AppServicesFixture();
  ~AppServicesFixture() override;

  TempFolder temp_;
  AppFolders folders_;
};

}  // namespace kova::platform::testing
