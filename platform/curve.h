// Key-framed animation curves: keys of time, value and tangents, evaluated by cubic Hermite
// interpolation, with wrap modes before the first and after the last key. Plain values
// (copy freely); tweens use them as custom eases, scripts build them from key lists.
#pragma once

#include <vector>

namespace kova::platform {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key, value per time unit
  float outTangent = 0;  // slope leaving the key
  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

// How a time outside the keys' range maps back into it.
enum class WrapMode {
  Clamp = 0,     // the first or last key's value
  Loop = 1,      // repeats the range
  PingPong = 2,  // repeats the range, every other repetition backwards
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; they are sorted by time, and of keys with equal times the first stays.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Straight line through (timeStart, valueStart) and (timeEnd, valueEnd); equal times give
  // the one key (timeStart, valueStart).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // The same two keys with flat tangents: starts and ends at rest.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  // Inserts the key in time order and returns its index; a key at a time that already has one
  // is not added and the answer is -1.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }

  // No keys: 0. One key: its value everywhere. Between two keys: the cubic Hermite segment of
  // their value and the first's out-tangent and the second's in-tangent; an infinite tangent
  // on either side makes the segment a step holding the first key's value.
  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  WrapMode preWrapMode() const { return preWrapMode_; }
  void SetPreWrapMode(WrapMode mode) { preWrapMode_ = mode; }
  WrapMode postWrapMode() const { return postWrapMode_; }
  void SetPostWrapMode(WrapMode mode) { postWrapMode_ = mode; }

 private:
  std::vector<Keyframe> keys_;  // sorted by time, times distinct
  WrapMode preWrapMode_ = WrapMode::Clamp;
  WrapMode postWrapMode_ = WrapMode::Clamp;
};

}  // namespace kova::platform
