/*
 * Simulates pendulums read from a JSON document and writes their swing into model parameters. Load
 * builds the whole set or returns null; UpdateParam turns elapsed clock time into whole steps and
 * passes them to Advance, which reads the inputs, runs Step and sets the outputs. Angle, speed and
 * pivot state stay in each pendulum between calls.
 */
#include "platform/layered_model/pendulum_physics.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "platform/layered_model/document_json.h"
#include "platform/layered_model/layered_model.h"
#include "platform/layered_model/layered_model_runtime.h"

namespace kova::platform {
namespace {

// A missing key succeeds with the fallback; false means the key is there but its value was
// refused.
bool Number(const Json& object, const char* key, double fallback, double limit, double& out) {
  if (!object.contains(key)) {
    out = fallback;
    return true;
  }
  if (!IsBoundedNumber(object[key], limit)) return false;
  out = object[key].get<double>();
  return true;
}

}  // namespace

std::unique_ptr<PendulumPhysics> PendulumPhysics::Load(std::span<const std::uint8_t> bytes) {
  const std::optional<Json> document = ParseDocumentObject(bytes, kMaxBytes, "physics");
  if (!document) return nullptr;
  const Json& root = *document;
  if (!root.contains("physics") || !root["physics"].is_array() || root["physics"].size() > kMaxPendulums) {
    return nullptr;
  }
  std::unique_ptr<PendulumPhysics> physics(new PendulumPhysics());
  for (const Json& p : root["physics"]) {
    if (!p.is_object()) return nullptr;
    Pendulum pendulum;
    // Step divides by the length, so it must be above 0.
    if (!Number(p, "length", 1, 1e3, pendulum.length) || !(pendulum.length > 0) || !Number(p, "air", 0.5, 1e3, pendulum.air) ||
        pendulum.air < 0) {
      return nullptr;
    }
    for (const char* side : {"input", "output"}) {
      if (!p.contains(side) || !p[side].is_array() || p[side].size() > kMaxLinks) return nullptr;
      for (const Json& link : p[side]) {
        double weight = 1;
        if (!link.is_object() || !link.contains("id") || !link["id"].is_string() || !Number(link, "weight", 1, 1e6, weight)) {
          return nullptr;
        }
        (std::string_view(side) == "input" ? pendulum.inputs : pendulum.outputs)
            .push_back({link["id"].get<std::string>(), static_cast<float>(weight)});
      }
    }
    physics->pendulums_.push_back(std::move(pendulum));
  }
  return physics;
}

void PendulumPhysics::Step(Pendulum& p, double pivot, double dt) {
  const double pivotSpeed = (pivot - p.pivot) / dt;
  const double pivotAcceleration = p.started ? (pivotSpeed - p.pivotSpeed) / dt : 0;
  p.started = true;
  p.pivot = pivot;
  p.pivotSpeed = pivotSpeed;
  // A pendulum on a pivot pushed sideways: gravity pulls it back, the pivot's push swings it
  // the other way, air slows it.
  const double acceleration =
      -(kGravity / p.length) * std::sin(p.angle) - (pivotAcceleration / p.length) * std::cos(p.angle) - p.air * p.speed;
  // Speed is updated first and the angle moves by the new speed, which keeps the swing steadier
  // than using the old one.
  p.speed += acceleration * dt;
  p.angle = std::clamp(p.angle + p.speed * dt, -std::numbers::pi / 2, std::numbers::pi / 2);
}

// The inputs are read once per pendulum, so its pivot holds still through all steps of a call. The
// cap of 0.25 s allows 30 steps, and the 1e-9 in the loop keeps rounding from dropping the last
// one.
void PendulumPhysics::Advance(LayeredModel& model, double seconds) {
  seconds = std::clamp(seconds, 0.0, 0.25);
  for (Pendulum& p : pendulums_) {
    double pivot = 0;
    for (const Link& in : p.inputs) pivot += static_cast<double>(model.GetParamFloat(in.id)) * in.weight;
    // Whole steps only: what is left over is simulated with the next call.
    for (double t = kStepSeconds; t <= seconds + 1e-9; t += kStepSeconds) Step(p, pivot, kStepSeconds);
    const double degrees = p.angle * 180 / std::numbers::pi;
    for (const Link& out : p.outputs) model.SetParamFloat(out.id, static_cast<float>(degrees * out.weight));
  }
}

void PendulumPhysics::UpdateParam(LayeredModel& model) {
  const double now = LayeredModelRuntime::ClockMs();
  // The first call only sets the clock's start: it runs zero steps but still writes the outputs.
  if (lastMs_ < 0) lastMs_ = now;
  // After 20 ms, 2.4 steps round down to 2; lastMs_ moves on by 16.67 ms and the other 3.33 ms
  // count toward the next call. After a one-second stall lastMs_ moves the full second though
  // Advance simulates only a quarter.
  const double steps = std::floor((now - lastMs_) / 1000 / kStepSeconds);
  lastMs_ += steps * kStepSeconds * 1000;
  Advance(model, steps * kStepSeconds);
}

double PendulumPhysics::AngleDegrees(std::size_t i) const {
  return i < pendulums_.size() ? pendulums_[i].angle * 180 / std::numbers::pi : 0;
}

}  // namespace kova::platform
