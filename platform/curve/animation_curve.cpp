/*
 * Builds key lists and evaluates them. Every key enters through AddKey, which keeps times sorted
 * and distinct; Evaluate relies on that to wrap an outside time into range, find the segment by
 * binary search and blend its two keys.
 */
#include <algorithm>
#include <cmath>

#include "platform/curve.h"

namespace kova::platform {
namespace {

// Maps a time outside [start, end] back into it by the wrap mode (a range of length > 0).
float Wrap(float time, float start, float end, WrapMode mode) {
  const float range = end - start;
  switch (mode) {
    case WrapMode::Clamp:
      return std::clamp(time, start, end);
    case WrapMode::Loop: {
      // fmod keeps the sign of the time difference, hence the correction below. With range 1 to 3,
      // time 6 gives offset 1 and time 0 gives -1, then 1; both map to 2.
      float offset = std::fmod(time - start, range);
      if (offset < 0) offset += range;
      return start + offset;
    }
    case WrapMode::PingPong: {
      // A full cycle is there and back, twice the range. With range 1 to 3, time 4 gives offset 3,
      // past the range by 1, so it maps to 3 - 1 = 2.
      float offset = std::fmod(time - start, 2 * range);
      if (offset < 0) offset += 2 * range;
      return offset <= range ? start + offset : end - (offset - range);
    }
  }
  return std::clamp(time, start, end);
}

float Hermite(const Keyframe& a, const Keyframe& b, float time) {
  // Handled first because an infinite tangent times a zero weight would give NaN.
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  const float dt = b.time - a.time;
  const float s = (time - a.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Tangents are per time unit while s runs from 0 to 1, so dt scales them. Keys (0, 0) and (2, 4)
  // with slopes 2 give 0.5 + 2 - 0.5 = 2 at time 1.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  for (const Keyframe& key : keys) AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  // Equal times get slope 0 to avoid dividing by zero; AddKey then drops the second key.
  const float slope = timeEnd == timeStart ? 0 : (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

int AnimationCurve::AddKey(const Keyframe& key) {
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                   [](const Keyframe& k, float time) { return k.time < time; });
  // The search finds the first key not earlier than the new one, so a duplicate can only be there.
  // With times 0 and 2, adding 1 returns index 1 and adding 2 returns -1.
  if (at != keys_.end() && at->time == key.time) return -1;
  const auto inserted = keys_.insert(at, key);
  return static_cast<int>(inserted - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  const Keyframe& first = keys_.front();
  const Keyframe& last = keys_.back();
  if (keys_.size() == 1) return first.value;
  if (time < first.time) time = Wrap(time, first.time, last.time, preWrapMode_);
  if (time > last.time) time = Wrap(time, first.time, last.time, postWrapMode_);
  // Tested after wrapping, since looping an infinite time also yields NaN.
  if (std::isnan(time)) return first.value;
  // The segment whose end is the first key after `time` (the last segment at its end).
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  if (next == keys_.end()) return last.value;
  return Hermite(*(next - 1), *next, time);
}

}  // namespace kova::platform
