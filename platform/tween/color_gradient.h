// A colour gradient over time 0 to 1: colour keys give red, green and blue, alpha keys give
// alpha, each read by time. A plain value (copy freely); the gradient colour tween reads it.
// Named ColorGradient so that it never meets the UI toolkit's Gradient mesh effect.
#pragma once

#include <vector>

#include "platform/math.h"

namespace kova::platform {

struct GradientColorKey {
  Color color;  // its alpha is not used: alpha comes from the alpha keys
  float time = 0;
  friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
  friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

class ColorGradient {
 public:
  enum class Mode {
    Blend = 0,  // straight lines between neighbouring keys
    Fixed = 1,  // each key's value holds from the key before it up to its own time
  };

  // Opaque white everywhere.
  ColorGradient() = default;
  // Keys in any order; they are kept sorted by time (equal times in the order given).
  ColorGradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                Mode mode = Mode::Blend);

  // Before the first key its value, after the last key that one's; without colour keys the
  // colour is white, without alpha keys the alpha is 1.
  Color Evaluate(float time) const;

  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
  Mode mode() const { return mode_; }
  void SetMode(Mode mode) { mode_ = mode; }

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
  Mode mode_ = Mode::Blend;
};

}  // namespace kova::platform
