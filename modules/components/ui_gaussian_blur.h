// The weights of a UI blur material, computed once on the first frame from `radius` and `sigma`
// into the material of the UI graphic on the same object: "_Weight0" = (w0, w0, w0, 1), then
// for each pair of taps k = 1 .. radius / 2 a merged weight "_Weight<k>" and the offset
// "_Offset<k>" between the pair's texels (an odd radius leaves its last tap out). Later changes
// of the fields have no effect. A sigma of 0 or not finite, or a negative radius, writes a
// Warning and nothing else (never NaN weights); a negative sigma is valid. Main thread.
#pragma once

#include <vector>

#include "platform/engine.h"

namespace kova {

class UIGaussianBlur : public platform::Behaviour {
 public:
  int radius = 6;
  float sigma = 3;

  // w[i] = e^(-i^2 / (2 sigma^2)) for i = 0 .. radius, normalised so w[0] + 2 (w[1] + ...) = 1.
  static std::vector<float> Weights(int radius, float sigma);

 protected:
  void Start() override;
};

}  // namespace kova
