// The sample framework's automatic eye blink: open for a random interval (drawn from a
// generator with a fixed seed, so a run blinks the same way each time), then closing, closed
// and opening; sets "PARAM_EYE_L_OPEN" and "PARAM_EYE_R_OPEN" from 1 (open) to 0 (closed) on
// the runtime clock. Main thread.
#pragma once

#include <cstdint>
#include <random>

namespace kova::platform {

class LayeredModel;

class EyeBlink {
 public:
  static constexpr double kClosingMs = 100, kClosedMs = 50, kOpeningMs = 150;
  // The open interval is uniform in [0, 2 * meanIntervalMs).
  explicit EyeBlink(std::uint32_t seed = 1, double meanIntervalMs = 4000);

  void UpdateParam(LayeredModel& model);
  // The eyes' openness at the runtime clock `nowMs`: 1 open, 0 closed.
  float OpennessAt(double nowMs);

 private:
  enum class Phase { Open, Closing, Closed, Opening };
  void NextInterval(double fromMs);

  std::mt19937 random_;
  double meanIntervalMs_;
  Phase phase_ = Phase::Open;
  double phaseStartMs_ = 0;
  double nextBlinkMs_ = -1;
};

}  // namespace kova::platform
