/*
 * Puts the application services into a known state for a test and then drives them by hand. The
 * fixture resets services, queue and console around each test and points the folders into its
 * temporary directory. Input helpers only queue events, which StepAppFrame turns into a frame's
 * input after draining the main-thread queue.
 */
#include "platform/testing/app_harness.h"

#include <algorithm>
#include <thread>

namespace kova::platform::testing {

AppFolders PointFoldersAt(const TempFolder& root) {
  AppFolders folders{root / "data", root / "shipped", root / "app"};
  for (const auto& folder : {folders.writable, folders.shipped, folders.appData}) {
    std::filesystem::create_directories(folder);
  }
  Application::SetWritableDataFolder(folders.writable.string());
  Application::SetShippedFolderPath(folders.shipped.string());
  Application::SetApplicationDataPath(folders.appData.string());
  return folders;
}

void SetPlatform(PlatformKind kind) { Application::SetPlatform(kind); }

void SetScreenSize(int width, int height) { Screen::SetSize(width, height); }

void SetWallClock(const LocalDateTime& local, int utcOffsetMinutes) {
  WallClock::SetTimeZoneOffset(utcOffsetMinutes);
  // The fixed time is UTC: 08:00 local at offset 120 is stored as 06:00, 7,200,000 ms less.
  WallClock::SetFixedTime(local.ToMilliseconds() - std::int64_t{utcOffsetMinutes} * 60'000);
}

void TapKey(KeyCode key) {
  Input::PressKey(key);
  Input::ReleaseKey(key);
}

void SetTouchCount(int count) {
  std::vector<int> down;
  for (const Touch& touch : Input::Touches()) {
    // An ended touch is still listed in this frame but its finger is up, so its id may be pressed
    // anew below.
    if (touch.phase != TouchPhase::Ended) down.push_back(touch.fingerId);
  }
  for (int id : down) {
    if (id >= count) Input::TouchUp(id);
  }
  // Ids already down are skipped and keep their position. With 0 and 3 down and a count of 2,
  // finger 3 lifts and finger 1 lands at (150, 100).
  for (int id = 0; id < count; ++id) {
    if (std::find(down.begin(), down.end(), id) == down.end()) {
      Input::TouchDown(id, Vector2{100.0f + 50.0f * static_cast<float>(id), 100.0f});
    }
  }
}

void StepAppFrame() {
  MainThreadQueue::RunPending();
  Input::BeginFrame();
}

bool RunMainThreadQueueUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    MainThreadQueue::RunPending();
    // Tested before the deadline, so even a zero limit drains the queue once and can succeed.
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
}

namespace {
void ResetEverything() {
  ResetAppServices();
  MainThreadQueue::Clear();
  Console::Reset();
}
}  // namespace

AppServicesFixture::AppServicesFixture() {
  ResetEverything();
  MainThreadQueue::MarkMainThread();
  folders_ = PointFoldersAt(temp_);
}

// Runs before the members are destroyed, so the services are reset while the temporary folder
// still exists.
AppServicesFixture::~AppServicesFixture() { ResetEverything(); }

}  // namespace kova::platform::testing
