// The sample framework's target point: a point that follows the one set (a drag's position,
// (0, 0) at rest) with a limited speed and acceleration, so a head turn eases in and out.
// Advanced once per frame by the runtime clock. Main thread.
#pragma once

namespace kova::platform {

class TargetPoint {
 public:
  // Time to reach full speed, and the speed limit in units (model space) per second.
  static constexpr double kEasingSeconds = 0.2, kMaxSpeed = 4.0;

  void Set(float x, float y) {
    targetX_ = x;
    targetY_ = y;
  }
  // Moves toward the set point by the time since the last call (nothing on the first).
  void Update();
  // Moves by `seconds` of time.
  void Advance(double seconds);
  float GetX() const { return static_cast<float>(x_); }
  float GetY() const { return static_cast<float>(y_); }

 private:
  double x_ = 0, y_ = 0, vx_ = 0, vy_ = 0;
  float targetX_ = 0, targetY_ = 0;
  double lastMs_ = -1;
};

}  // namespace kova::platform
