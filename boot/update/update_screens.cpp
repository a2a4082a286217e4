/*
 * Binds the update flow's hooks to the real loading screen and alert. Each lambda looks up its
 * singleton when it is called, so Real() itself touches no screen and the set holds no pointer to
 * one.
 */
#include "boot/update/update_screens.h"

#include "boot/screens/apk_loading.h"
#include "boot/screens/system_alert.h"

namespace kova {

UpdateScreens UpdateScreens::Real() {
  UpdateScreens screens;
  screens.setLoadLabel = [](const std::string& text) { ApkLoading::Instance()->SetLoadLabel(text); };
  screens.showCenterLabel = [](const std::string& text) { ApkLoading::Instance()->ShowCenterLabel(text); };
  screens.hideCenterLabel = [] { ApkLoading::Instance()->HideCenterLabel(); };
  screens.showProgress = [](float rate, const std::string& tip, float duration) {
    ApkLoading::Instance()->ShowProgress(rate, tip, duration);
  };
  screens.showBottom = [] {
    // Without a bottom panel the call does nothing.
    if (auto* bottom = ApkLoading::Instance()->ObjBottom()) bottom->SetActive(true);
  };
  screens.hideAlert = [] { SystemAlert::Instance()->Hide(); };
  return screens;
}

}  // namespace kova
