#include "platform/layered_model/target_point.h"

#include <algorithm>
#include <cmath>

#include "platform/layered_model/layered_model_runtime.h"

namespace kova::platform {

void TargetPoint::Update() {
  const double now = LayeredModelRuntime::ClockMs();
  if (lastMs_ >= 0) Advance((now - lastMs_) / 1000);
  lastMs_ = now;
}

void TargetPoint::Advance(double seconds) {
  if (!(seconds > 0)) return;
  seconds = std::min(seconds, 0.25);  // a long stall does not fling the point past its target
  const double dx = targetX_ - x_, dy = targetY_ - y_;
  const double distance = std::hypot(dx, dy);
  if (distance < 1e-6) {
    x_ = targetX_;
    y_ = targetY_;
    vx_ = vy_ = 0;
    return;
  }
  // The speed wanted: full speed far away, slowing so it stops at the target.
  const double wanted = std::min(kMaxSpeed, std::sqrt(2 * (kMaxSpeed / kEasingSeconds) * distance));
  const double wx = dx / distance * wanted, wy = dy / distance * wanted;
  const double step = kMaxSpeed / kEasingSeconds * seconds;  // the speed change allowed
  const double cx = wx - vx_, cy = wy - vy_;
  const double change = std::hypot(cx, cy);
  const double share = change > step ? step / change : 1;
  vx_ += cx * share;
  vy_ += cy * share;
  x_ += vx_ * seconds;
  y_ += vy_ * seconds;
  // Never overshoot: a step that passes the target lands on it.
  if ((targetX_ - x_) * dx + (targetY_ - y_) * dy <= 0) {
    x_ = targetX_;
    y_ = targetY_;
    vx_ = vy_ = 0;
  }
}

}  // namespace kova::platform
