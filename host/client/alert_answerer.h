// AlertAnswerer: stands in for the player at the system alert in unattended runs
// (kova-client --answer-alerts): once an alert has been showing for the given number of frames,
// it presses its sure button (or the centre one) and prints one line naming the alert's
// message. Call AfterFrame once per frame on the main thread.
#pragma once

namespace kova::host {

class AlertAnswerer {
 public:
  explicit AlertAnswerer(long framesShown) : framesShown_(framesShown) {}

  void AfterFrame();

 private:
  const long framesShown_;
  long shownFor_ = 0;
};

}  // namespace kova::host
