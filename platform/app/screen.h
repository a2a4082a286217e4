// The screen: size in pixels, dots per inch, refresh rate, full-screen flag and the sleep
// time-out. Headless: nothing is drawn or dimmed; the host (`--screen`) or a test sets the
// values and the client reads them. Main thread.
#pragma once

#include <string>

namespace kova::platform {

class Screen {
 public:
  // Sleep time-outs other than a number of seconds.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSleepSetting = -2;  // the default: the device's own setting

  static int Width();   // pixels; 1334 until set
  static int Height();  // pixels; 750 until set
  static float Dpi();   // 326 until set
  static int RefreshRate();  // Hz; 60 until set
  static bool FullScreen();  // true until set
  // The current resolution as text: "1334 x 750 @ 60Hz".
  static std::string CurrentResolutionText();
  // What the client asks for (the debug tools' full-screen button): takes effect at once here.
  // A width or height below 1 raises ArgumentOutOfRangeException and changes nothing.
  static void SetResolution(int width, int height, bool fullScreen);

  // Seconds of no input before the screen dims, or one of the constants above.
  static int SleepTimeout();
  static void SetSleepTimeout(int timeout);

  // Host and tests: the device's screen. Same checks as SetResolution; a dpi below 0 raises.
  static void SetSize(int width, int height);
  static void SetDpi(float dpi);
  static void SetRefreshRate(int hertz);

  static void Reset();
};

}  // namespace kova::platform
