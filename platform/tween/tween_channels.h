// Inside the tween library: the channels that move each kind of value (tween_state.h). Not
// for callers outside platform/tween.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/tween/color_gradient.h"
#include "platform/tween/tween_state.h"

namespace kova::platform::detail {

// Values made only of floats (float, the vectors, Color) move component by component.
template <class T, class F>
T EachComponent(const T& a, const T& b, F f) {
  using Floats = std::array<float, sizeof(T) / sizeof(float)>;
  static_assert(sizeof(T) == sizeof(Floats));
  auto x = std::bit_cast<Floats>(a);
  const auto y = std::bit_cast<Floats>(b);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = f(x[i], y[i]);
  return std::bit_cast<T>(x);
}
template <class T>
T Plus(const T& a, const T& b) {
  return EachComponent(a, b, [](float p, float q) { return p + q; });
}
template <class T>
T Minus(const T& a, const T& b) {
  return EachComponent(a, b, [](float p, float q) { return p - q; });
}
template <class T>
T Times(const T& a, float s) {
  return EachComponent(a, a, [s](float p, float) { return p * s; });
}

template <class T>
class ComponentChannel final : public TweenChannel {
 public:
  ComponentChannel(std::function<T()> getter, std::function<void(T)> setter, T end)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

  void ReadStart() override {
    start_ = getter_();
    change_ = Minus(end_, start_);
  }
  void Apply(float progress, bool snapping) override {
    T value = Plus(start_, Times(change_, progress));
    if (snapping) value = EachComponent(value, value, [](float p, float) { return std::round(p); });
    setter_(value);
  }
  void Increment(std::int64_t loops) override { start_ = Plus(start_, Times(change_, static_cast<float>(loops))); }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T end_, start_{}, change_{};
};

// Floats are the common case: no component walk.
template <>
inline void ComponentChannel<float>::Apply(float progress, bool snapping) {
  const float value = start_ + change_ * progress;
  setter_(snapping ? std::round(value) : value);
}

// Along the shortest rotation from start to end (progress outside [0, 1] goes on past them).
class RotationChannel final : public TweenChannel {
 public:
  RotationChannel(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end);
  void ReadStart() override;
  void Apply(float progress, bool snapping) override;
  void Increment(std::int64_t loops) override;

 private:
  std::function<Quaternion()> getter_;
  std::function<void(Quaternion)> setter_;
  Quaternion end_, start_;
};

// Adds the change made since its last step to the colour as it is now.
class BlendableColorChannel final : public TweenChannel {
 public:
  BlendableColorChannel(std::function<Color()> getter, std::function<void(Color)> setter, Color end);
  void ReadStart() override;
  void Apply(float progress, bool snapping) override;
  void Increment(std::int64_t loops) override;

 private:
  std::function<Color()> getter_;
  std::function<void(Color)> setter_;
  Color end_, change_, applied_;
};

// The gradient's colour at the eased progress; nothing is read at the start.
class GradientChannel final : public TweenChannel {
 public:
  GradientChannel(std::function<void(Color)> setter, ColorGradient gradient)
      : setter_(std::move(setter)), gradient_(std::move(gradient)) {}
  void ReadStart() override {}
  void Apply(float progress, bool) override { setter_(gradient_.Evaluate(progress)); }
  void Increment(std::int64_t) override {}

 private:
  std::function<void(Color)> setter_;
  ColorGradient gradient_;
};

// The typewriter (typewriter.h); sets the text only when the revealed count changes.
class TextChannel final : public TweenChannel {
 public:
  TextChannel(std::function<std::string()> getter, std::function<void(std::string)> setter, std::string end,
              bool richText);
  void ReadStart() override;
  void Apply(float progress, bool snapping) override;
  void Increment(std::int64_t) override {}

 private:
  std::function<std::string()> getter_;
  std::function<void(std::string)> setter_;
  std::string end_, start_;
  bool richText_;
  std::size_t length_ = 0;
  std::size_t shown_ = static_cast<std::size_t>(-1);
};

}  // namespace kova::platform::detail
