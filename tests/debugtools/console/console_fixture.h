// The debug console's fixture: the debug tools' fixture with a fresh console store and window,
// the wall clock fixed at 09:05:07 local time (UTC+8), the clipboard and frame rate cleared.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "debugtools/console/debug_console.h"
#include "debugtools/console/debug_console_view.h"
#include "foundation/loop_manager.h"
#include "platform/app/clipboard.h"
#include "platform/app/wall_clock.h"
#include "tests/debugtools/debug_fixture.h"

namespace kova::testing {

namespace console = Assets::Script::Module::DebugConsole;

class ConsoleFixture : public DebugFixture {
 protected:
  // 2026-03-04 09:05:07 at UTC+8.
  static constexpr std::int64_t kFixedUtcMs = 1772586307000;

  void SetUp() override {
    DebugFixture::SetUp();
    console::DebugConsole::DestroyInstance();
    console::DebugConsoleView::DestroyInstance();
    platform::WallClock::SetTimeZoneOffset(8 * 60);
    platform::WallClock::SetFixedTime(kFixedUtcMs);
    platform::Clipboard::Reset();
  }
  void TearDown() override {
    LoopManager::RemoveFromSecond(Key(std::string(console::DebugConsole::kCountCheckKey)));
    console::DebugConsole::DestroyInstance();
    console::DebugConsoleView::DestroyInstance();
    platform::WallClock::UseSystemTime();
    platform::WallClock::UseSystemTimeZone();
    platform::Clipboard::Reset();
    DebugFixture::TearDown();
  }

  console::DebugConsole& Console() { return *console::DebugConsole::Instance(); }
  const std::vector<console::DebugConsoleMsg>& Stored() { return *Console().msgList; }
  // The command with this label.
  const console::ConsoleCodeVo& Code(const std::string& name) {
    for (const console::ConsoleCodeVo& code : *Console().consoleCodeList)
      if (code.name == name) return code;
    throw std::runtime_error("no command " + name);
  }
  // Steps frames (the loop runs in each) until `done` holds; false after 20 s.
  bool StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      StepFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  void Run(const std::string& name, std::optional<std::vector<std::string>> args = std::nullopt) {
    Code(name).fun(args);
  }
};

}  // namespace kova::testing
