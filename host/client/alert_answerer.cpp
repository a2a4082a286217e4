/*
 * Counts the frames in a row on which the system alert is active and, at the limit, passes its
 * sure or centre button to the alert's own click handler. A hidden alert restarts the count.
 */
#include "host/client/alert_answerer.h"

#include <cstdio>

#include "boot/screens/system_alert.h"

namespace kova::host {

void AlertAnswerer::AfterFrame() {
  const auto& alert = SystemAlert::Instance();
  platform::GameObject* box = alert->alert();
  if (box == nullptr || !box->activeInHierarchy()) {
    shownFor_ = 0;
    return;
  }
  if (++shownFor_ < framesShown_) return;
  // Restarts before the press, so an alert still showing afterwards waits the full count again.
  shownFor_ = 0;
  platform::Button* button = alert->btnSure();
  if (button == nullptr || !button->gameObject()->activeSelf()) button = alert->btnCenter();
  if (button == nullptr) return;
  const std::string message = alert->centerLabel() ? alert->centerLabel()->text() : std::string();
  std::printf("[host] alert answered with its sure button: %s\n", message.c_str());
  std::fflush(stdout);
  alert->OnClickBtn(button->gameObject());
}

}  // namespace kova::host
