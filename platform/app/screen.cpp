/*
 * Keeps the reported screen values in one process-wide State that the getters read directly. The
 * setters for size, dpi and refresh rate check their input first and store afterwards, so a
 * refused value leaves the old one in place. SetResolution builds on SetSize and shares its
 * checks.
 */
#include "platform/app/screen.h"

#include <fmt/format.h>

#include "platform/core/exception.h"

namespace kova::platform {
namespace {

struct State {
  int width = 1334;
  int height = 750;
  float dpi = 326.0f;
  int refreshRate = 60;
  bool fullScreen = true;
  int sleepTimeout = Screen::kSystemSleepSetting;
};

State& state() {
  static State instance;
  return instance;
}

void CheckSize(int width, int height) {
  if (width < 1) throw ArgumentOutOfRangeException(fmt::format("screen width {} is below 1", width), "width");
  if (height < 1) throw ArgumentOutOfRangeException(fmt::format("screen height {} is below 1", height), "height");
}

}  // namespace

int Screen::Width() { return state().width; }
int Screen::Height() { return state().height; }
float Screen::Dpi() { return state().dpi; }
int Screen::RefreshRate() { return state().refreshRate; }
bool Screen::FullScreen() { return state().fullScreen; }

std::string Screen::CurrentResolutionText() {
  const State& s = state();
  return fmt::format("{} x {} @ {}Hz", s.width, s.height, s.refreshRate);
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
  // Must come first: a refused size throws before the flag is changed.
  SetSize(width, height);
  state().fullScreen = fullScreen;
}

int Screen::SleepTimeout() { return state().sleepTimeout; }
void Screen::SetSleepTimeout(int timeout) { state().sleepTimeout = timeout; }

void Screen::SetSize(int width, int height) {
  // Both sides are checked before either is stored, so 800 by 0 throws and leaves the width alone
  // too.
  CheckSize(width, height);
  state().width = width;
  state().height = height;
}

void Screen::SetDpi(float dpi) {
  // Written as a negation so that NaN, for which >= is false, is refused as well; zero passes.
  if (!(dpi >= 0.0f)) throw ArgumentOutOfRangeException(fmt::format("screen dpi {} is below 0", dpi), "dpi");
  state().dpi = dpi;
}

void Screen::SetRefreshRate(int hertz) {
  if (hertz < 1) throw ArgumentOutOfRangeException(fmt::format("refresh rate {} is below 1", hertz), "hertz");
  state().refreshRate = hertz;
}

void Screen::Reset() { state() = State{}; }

}  // namespace kova::platform
