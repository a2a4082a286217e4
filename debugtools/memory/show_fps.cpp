/*
 * Counts frames in Update and turns the count into a rate once per interval, which OnGUI draws.
 * Start publishes the component through a function-local static that instance() reads, so
 * instance() gives null until some Start has run.
 */
#include "debugtools/memory/show_fps.h"

#include <fmt/format.h>

#include "debugtools/memory/memory_record.h"
#include "platform/app/screen.h"
#include "platform/engine/time.h"

namespace kova {
namespace {

platform::Ref<ShowFPS>& live() {
  static platform::Ref<ShowFPS> display;
  return display;
}

float RealTime() { return static_cast<float>(platform::Time::realtimeSinceStartup()); }

}  // namespace

ShowFPS* ShowFPS::instance() { return live().Get(); }

void ShowFPS::Start() {
  live() = this;
  f_LastInterval = RealTime();
  i_Frames = 0;
}

void ShowFPS::Update() {
  ++i_Frames;
  const float now = RealTime();
  if (now > f_LastInterval + f_UpdateInterval) {
    // Divides by the time really elapsed, not the nominal interval: 31 frames over 0.52 s give
    // 59.6, however late the closing frame came.
    f_Fps = static_cast<float>(i_Frames) / (now - f_LastInterval);
    i_Frames = 0;
    f_LastInterval = now;
  }
}

void ShowFPS::OnGUI() {
  const float x = static_cast<float>(platform::Screen::Width() - 400);
  if (platform::Gui::Button({x, 0, 150, 30}, "     ")) {
    if (_showDetail) {
      MemoryRecord::Disable();
    } else {
      MemoryRecord::Enable();
    }
    _showDetail = !_showDetail;
  }
  platform::Gui::Label({x, 0, 200, 200}, fmt::format("FPS:{:.2f}", f_Fps), &style);
}

}  // namespace kova
