/*
 * Turns elapsed time into eased progress. Evaluate normalizes and clamps the time, answers the
 * linear, zero and curve eases itself, and passes the others to Flash or to a family's In formula.
 * Out and InOut are made by mirroring In, so a formula is written once. The family and kind come
 * from arithmetic on the ease's number, so Family and the name table must keep the order of the
 * Ease enumerators.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/tween/ease.h"

namespace kova::platform {
namespace {

// Indexed by the ease's number.
constexpr std::array<const char*, 38> kNames = {
    "Unset",      "Linear",
    "InSine",     "OutSine",     "InOutSine",
    "InQuad",     "OutQuad",     "InOutQuad",
    "InCubic",    "OutCubic",    "InOutCubic",
    "InQuart",    "OutQuart",    "InOutQuart",
    "InQuint",    "OutQuint",    "InOutQuint",
    "InExpo",     "OutExpo",     "InOutExpo",
    "InCirc",     "OutCirc",     "InOutCirc",
    "InElastic",  "OutElastic",  "InOutElastic",
    "InBack",     "OutBack",     "InOutBack",
    "InBounce",   "OutBounce",   "InOutBounce",
    "Flash",      "InFlash",     "OutFlash",    "InOutFlash",
    "INTERNAL_Zero", "INTERNAL_Custom",
};

// The families of eases 2 to 31, in number order: three eases each, In, Out, InOut.
enum class Family { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Elastic, Back, Bounce };

// Four arcs of one parabola that meet at 1. As k equals w * w, the first ends at k / (w * w) = 1;
// the others dip to 0.75, 0.9375 and 0.984375, and the last is back at 1 when s = 1.
float BounceOut(float s) {
  constexpr float k = 7.5625f, w = 2.75f;
  if (s < 1 / w) return k * s * s;
  if (s < 2 / w) {
    s -= 1.5f / w;
    return k * s * s + 0.75f;
  }
  if (s < 2.5f / w) {
    s -= 2.25f / w;
    return k * s * s + 0.9375f;
  }
  s -= 2.625f / w;
  return k * s * s + 0.984375f;
}

// The In ease of a family at normalized time s in [0, 1]. relativePeriod: the elastic
// wobble's length as a share of the span being eased.
float In(Family family, float s, float overshootOrAmplitude, float relativePeriod) {
  constexpr float pi = std::numbers::pi_v<float>;
  switch (family) {
    case Family::Sine: return 1 - std::cos(s * pi / 2);
    case Family::Quad: return s * s;
    case Family::Cubic: return s * s * s;
    case Family::Quart: return s * s * s * s;
    case Family::Quint: return s * s * s * s * s;
    // The power alone would give about 0.001 at s = 0, so the start is set to exactly 0.
    case Family::Expo: return s == 0 ? 0 : std::exp2(10 * (s - 1));
    case Family::Circ: return 1 - std::sqrt(1 - s * s);
    case Family::Elastic: {
      if (s == 0 || s == 1) return s;
      // At least 1, because asin takes no argument above 1.
      const float amplitude = std::max(overshootOrAmplitude, 1.0f);
      // The phase makes the wave reach exactly 1 at s = 1 for any amplitude.
      const float phase = relativePeriod / (2 * pi) * std::asin(1 / amplitude);
      return -amplitude * std::exp2(10 * (s - 1)) * std::sin((s - 1 - phase) * 2 * pi / relativePeriod);
    }
    // Below 0 while s is under overshoot / (overshoot + 1), about 0.63 for 1.70158.
    case Family::Back: return s * s * ((overshootOrAmplitude + 1) * s - overshootOrAmplitude);
    case Family::Bounce: return 1 - BounceOut(1 - s);
  }
  return s;
}

// kind: 0 Flash, 1 InFlash, 2 OutFlash, 3 InOutFlash.
float Flash(int kind, float s, float overshootOrAmplitude) {
  const float rounded = std::round(std::fabs(overshootOrAmplitude));
  const float strokes = rounded >= 1 ? std::min(rounded, 1e6f) : 1;  // NaN too gives 1
  const float position = s * strokes;
  // At s = 1 the floor equals strokes; holding it to the last stroke makes u 1, so that stroke
  // ends at its own end. Two strokes then give 1 - 1 = 0.
  const float stroke = std::min(std::floor(position), strokes - 1);
  const float u = position - stroke;
  float shaped = u;
  if (kind == 1) shaped = u * u;
  if (kind == 2) shaped = 1 - (1 - u) * (1 - u);
  if (kind == 3) shaped = u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
  return std::fmod(stroke, 2.0f) == 0 ? shaped : 1 - shaped;
}

}  // namespace

const char* EaseName(Ease ease) {
  const auto index = static_cast<unsigned>(ease);
  return index < kNames.size() ? kNames[index] : "Unknown";
}

float Evaluate(Ease ease, float time, float duration, float overshootOrAmplitude, float period,
               const AnimationCurve* customCurve) {
  float s = duration > 0 ? time / duration : 1;
  // NaN would pass through clamp unchanged, so it is caught first.
  s = std::isnan(s) ? 0 : std::clamp(s, 0.0f, 1.0f);
  if (ease <= Ease::Unset || ease > Ease::INTERNAL_Custom) ease = kDefaultEase;
  if (ease == Ease::Linear) return s;
  if (ease == Ease::INTERNAL_Zero) return 0;
  if (ease == Ease::INTERNAL_Custom) return customCurve ? customCurve->Evaluate(s) : s;
  if (ease >= Ease::Flash) {
    return Flash(static_cast<int>(ease) - static_cast<int>(Ease::Flash), s, overshootOrAmplitude);
  }
  // OutBack, 27, gives index 25: family 8, Back, and kind 1, Out.
  const int index = static_cast<int>(ease) - static_cast<int>(Ease::InSine);
  const auto family = static_cast<Family>(index / 3);
  const int kind = index % 3;  // 0 In, 1 Out, 2 InOut
  const float span = kind == 2 ? duration / 2 : duration;
  const float relativePeriod = period > 0 && span > 0 ? period / span : 0.3f;
  auto in = [&](float x) { return In(family, x, overshootOrAmplitude, relativePeriod); };
  if (kind == 0) return in(s);
  if (kind == 1) return 1 - in(1 - s);
  // InOutQuad at s = 0.75: in(0.5) / 2 = 0.125, so 0.875.
  return s < 0.5f ? in(2 * s) / 2 : 1 - in(2 - 2 * s) / 2;
}

}  // namespace kova::platform
