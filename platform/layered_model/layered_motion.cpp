/*
 * Loads key curves from a JSON document and plays them onto a model. LoadMotion checks each curve
 * while building it and gives up the whole motion at the first unfit entry, so ValueAt can rely on
 * at least one key and on times that never fall.
 */
#include "platform/layered_model/layered_motion.h"

#include <algorithm>
#include <cmath>

#include "platform/layered_model/document_json.h"
#include "platform/layered_model/layered_model.h"

namespace kova::platform {

std::shared_ptr<LayeredMotion> LayeredMotion::LoadMotion(std::span<const std::uint8_t> bytes) {
  const std::optional<Json> document = ParseDocumentObject(bytes, kMaxBytes, "motion");
  if (!document) return nullptr;
  const Json& root = *document;
  if (!root.contains("curves") || !root["curves"].is_array() || root["curves"].size() > kMaxCurves) {
    return nullptr;
  }
  auto motion = std::shared_ptr<LayeredMotion>(new LayeredMotion());
  for (const Json& c : root["curves"]) {
    if (!c.is_object() || !c.contains("id") || !c["id"].is_string() || !c.contains("keys") || !c["keys"].is_array()) return nullptr;
    const Json& keys = c["keys"];
    if (keys.empty() || keys.size() > kMaxKeys) return nullptr;
    Curve curve{c["id"].get<std::string>(), {}, {}};
    for (const Json& key : keys) {
      if (!key.is_array() || key.size() != 2 || !IsBoundedNumber(key[0], 1e9) || !IsBoundedNumber(key[1], 1e6)) return nullptr;
      const double t = key[0].get<double>();
      // Equal times are allowed and make a jump: at that time the later key's value holds.
      if (t < 0 || (!curve.times.empty() && t < curve.times.back())) return nullptr;
      curve.times.push_back(t);
      curve.values.push_back(key[1].get<float>());
    }
    motion->durationMs_ = std::max(motion->durationMs_, curve.times.back());
    motion->curves_.push_back(std::move(curve));
  }
  if (root.contains("duration")) {
    if (!IsBoundedNumber(root["duration"], 1e9) || root["duration"].get<double>() < 0) return nullptr;
    // A stated duration replaces the last key's time, even when it is shorter.
    motion->durationMs_ = root["duration"].get<double>();
  }
  if (root.contains("loop")) {
    if (!root["loop"].is_boolean()) return nullptr;
    motion->loop_ = root["loop"].get<bool>();
  }
  return motion;
}

float LayeredMotion::ValueAt(const Curve& curve, double ms) {
  // Finds the first key after ms. With times 0, 100, 300 and ms 150 that is index 2, so the share
  // is (150 - 100) / (300 - 100) = 0.25 of the way from key 1 to key 2.
  const auto upper = std::upper_bound(curve.times.begin(), curve.times.end(), ms);
  if (upper == curve.times.begin()) return curve.values.front();
  if (upper == curve.times.end()) return curve.values.back();
  const auto i = static_cast<std::size_t>(upper - curve.times.begin());
  const double t0 = curve.times[i - 1], t1 = curve.times[i];
  const double share = t1 > t0 ? (ms - t0) / (t1 - t0) : 1;
  return static_cast<float>(curve.values[i - 1] + (curve.values[i] - curve.values[i - 1]) * share);
}

void LayeredMotion::Apply(LayeredModel& model, double elapsedMs, float weight) const {
  // With a length of 1000, a looping motion at 2500 plays 500. The test for a positive length
  // keeps fmod from dividing by zero.
  const double at = loop_ && durationMs_ > 0 ? std::fmod(elapsedMs, durationMs_) : elapsedMs;
  for (const Curve& curve : curves_) model.SetParamFloat(curve.id, ValueAt(curve, at), weight);
}

}  // namespace kova::platform
