/*
 * Evaluates a gradient whose colour and alpha keys are separate lists, each sorted once on
 * construction. Evaluate samples both lists at the same time and joins the results; Sample relies
 * on the sorted order and on a list that isn't empty.
 */
#include "platform/tween/color_gradient.h"

#include <algorithm>

namespace kova::platform {
namespace {

// The value of sorted keys at `time`: `value(key)` reads a key, `mix(a, b, s)` blends two.
template <class Key, class Read, class Mix>
auto Sample(const std::vector<Key>& keys, float time, ColorGradient::Mode mode, Read value, Mix mix) {
  // The first key at or after `time`; times outside the keys take the nearest end key's value.
  const auto after = std::find_if(keys.begin(), keys.end(), [time](const Key& k) { return k.time >= time; });
  if (after == keys.begin()) return value(keys.front());
  if (after == keys.end()) return value(keys.back());
  // Fixed mode holds the value of the key ahead: with keys at 0.2 and 0.6, time 0.3 reads the one
  // at 0.6.
  if (mode == ColorGradient::Mode::Fixed) return value(*after);
  const Key& before = *(after - 1);
  const float span = after->time - before.time;
  // With the same keys, time 0.3 blends at 0.1 / 0.4 = 0.25.
  return mix(value(before), value(*after), span > 0 ? (time - before.time) / span : 1.0f);
}

}  // namespace

ColorGradient::ColorGradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                             Mode mode)
    : colorKeys_(std::move(colorKeys)), alphaKeys_(std::move(alphaKeys)), mode_(mode) {
  auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  // Stable, so keys with equal times keep their given order, which decides the values on either
  // side of a hard step.
  std::stable_sort(colorKeys_.begin(), colorKeys_.end(), byTime);
  std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(), byTime);
}

Color ColorGradient::Evaluate(float time) const {
  Color result = Color::White();
  if (!colorKeys_.empty()) {
    result = Sample(
        colorKeys_, time, mode_, [](const GradientColorKey& k) { return k.color; },
        [](const Color& a, const Color& b, float s) { return Color::Lerp(a, b, s); });
  }
  // Alpha comes from the alpha keys alone: a colour key's own alpha is dropped, and without alpha
  // keys the result is opaque.
  result.a = 1;
  if (!alphaKeys_.empty()) {
    result.a = Sample(
        alphaKeys_, time, mode_, [](const GradientAlphaKey& k) { return k.alpha; },
        [](float a, float b, float s) { return a + (b - a) * s; });
  }
  return result;
}

}  // namespace kova::platform
