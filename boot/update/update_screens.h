// UpdateScreens: what the update flow shows on the loading screen and which alert it hides, as
// one set of functions, so the flow runs the same on the real screens and in tests. Alerts
// themselves go through BootServices::ShowAlert. Main thread.
#pragma once

#include <functional>
#include <string>

namespace kova {

struct UpdateScreens {
  std::function<void(const std::string& text)> setLoadLabel;
  std::function<void(const std::string& text)> showCenterLabel;
  std::function<void()> hideCenterLabel;
  std::function<void(float rate, const std::string& tip, float duration)> showProgress;
  std::function<void()> showBottom;  // the loading screen's bottom panel, active
  std::function<void()> hideAlert;

  // ApkLoading and SystemAlert.
  static UpdateScreens Real();
};

}  // namespace kova
