/*
 * Turns a clock reading into an eyelid openness by stepping through open, closing, closed and
 * opening until it reaches the phase that holds the given time. The phase, its start and the next
 * blink's time persist between calls, and each phase starts where the one before it ended, not at
 * the time of the call.
 */
#include "platform/layered_model/eye_blink.h"

#include "platform/layered_model/layered_model.h"
#include "platform/layered_model/layered_model_runtime.h"

namespace kova::platform {

EyeBlink::EyeBlink(std::uint32_t seed, double meanIntervalMs) : random_(seed), meanIntervalMs_(meanIntervalMs) {}

void EyeBlink::NextInterval(double fromMs) {
  std::uniform_real_distribution<double> interval(0, 2 * meanIntervalMs_);
  nextBlinkMs_ = fromMs + interval(random_);
}

float EyeBlink::OpennessAt(double nowMs) {
  // The negative start value marks that no interval has been drawn yet.
  if (nextBlinkMs_ < 0) NextInterval(nowMs);
  // A long gap between calls walks through every phase it skipped, so the blink stays in step.
  for (;;) {
    const double in = nowMs - phaseStartMs_;
    switch (phase_) {
      case Phase::Open:
        if (nowMs < nextBlinkMs_) return 1;
        phase_ = Phase::Closing;
        phaseStartMs_ = nextBlinkMs_;
        break;
      case Phase::Closing:
        // With a blink due at 1000, a call at 1050 gives 0.5; a call at 1120 passes on to the
        // closed phase, begun at 1100, and gives 0.
        if (in < kClosingMs) return static_cast<float>(1 - in / kClosingMs);
        phase_ = Phase::Closed;
        phaseStartMs_ += kClosingMs;
        break;
      case Phase::Closed:
        if (in < kClosedMs) return 0;
        phase_ = Phase::Opening;
        phaseStartMs_ += kClosedMs;
        break;
      case Phase::Opening:
        if (in < kOpeningMs) return static_cast<float>(in / kOpeningMs);
        phase_ = Phase::Open;
        phaseStartMs_ += kOpeningMs;
        NextInterval(phaseStartMs_);
        break;
    }
  }
}

void EyeBlink::UpdateParam(LayeredModel& model) {
  const float open = OpennessAt(LayeredModelRuntime::ClockMs());
  model.SetParamFloat("PARAM_EYE_L_OPEN", open);
  model.SetParamFloat("PARAM_EYE_R_OPEN", open);
}

}  // namespace kova::platform
