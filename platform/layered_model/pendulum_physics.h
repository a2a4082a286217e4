// The sample framework's physics: pendulums hung from a pivot that input parameters move
// sideways (value × weight, in model units); each pendulum's swing angle in degrees × weight
// sets its output parameters. Stepped at a fixed 1/120 s on the runtime clock. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kova::platform {

class LayeredModel;

class PendulumPhysics {
 public:
  static constexpr std::size_t kMaxBytes = 1u << 20;
  static constexpr std::size_t kMaxPendulums = 64;
  static constexpr std::size_t kMaxLinks = 16;  // inputs, and outputs, per pendulum
  static constexpr double kStepSeconds = 1.0 / 120;
  static constexpr double kGravity = 9.8;

  // None for bytes that are no physics document (not JSON, a length not above 0, numbers out of
  // range, more than the limits above).
  static std::unique_ptr<PendulumPhysics> Load(std::span<const std::uint8_t> bytes);

  // Steps the pendulums up to the runtime clock and sets their outputs.
  void UpdateParam(LayeredModel& model);
  // Steps by `seconds` (at most a quarter second is simulated) and sets the outputs.
  void Advance(LayeredModel& model, double seconds);
  std::size_t size() const { return pendulums_.size(); }
  // Pendulum i's swing angle in degrees.
  double AngleDegrees(std::size_t i) const;

 private:
  struct Link {
    std::string id;
    float weight = 1;
  };
  struct Pendulum {
    double length = 1, air = 0.5;
    std::vector<Link> inputs, outputs;
    double angle = 0, speed = 0;  // radians, radians per second
    double pivot = 0, pivotSpeed = 0;
    bool started = false;
  };
  static void Step(Pendulum& p, double pivot, double dt);

  std::vector<Pendulum> pendulums_;
  double lastMs_ = -1;
};

}  // namespace kova::platform
