/*
 * Computes one side of a symmetric Gaussian kernel, then merges neighbouring taps into pairs for
 * the material.
 */
#include "modules/components/ui_gaussian_blur.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/console.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace kova {

std::vector<float> UIGaussianBlur::Weights(int radius, float sigma) {
  std::vector<float> w(static_cast<std::size_t>(radius) + 1);
  float sum = 0;
  for (int i = 0; i <= radius; ++i) {
    w[i] = std::exp(-static_cast<float>(i * i) / (2 * sigma * sigma));
    // Taps beyond the centre count for both sides. Radius 1 and sigma 1 give 1 and 0.607, sum
    // 2.213, so the weights become 0.452 and 0.274.
    sum += i == 0 ? w[i] : 2 * w[i];
  }
  for (float& weight : w) weight /= sum;
  return w;
}

void UIGaussianBlur::Start() {
  auto* graphic = GetComponent<platform::Graphic>();
  if (graphic == nullptr) return;
  // Checked before Weights, which needs a radius of at least 0 to size its vector.
  if (radius < 0 || sigma == 0 || !std::isfinite(sigma)) {
    platform::Console::Warning(fmt::format("UIGaussianBlur on '{}': radius {} and sigma {} give no weights",
                                           gameObject()->name(), radius, sigma));
    return;
  }
  platform::Material* material = graphic->material();
  if (material == nullptr) return;
  const std::vector<float> w = Weights(radius, sigma);
  material->SetVector("_Weight0", {w[0], w[0], w[0], 1});
  for (int k = 1; k <= radius / 2; ++k) {
    const float a = w[2 * k - 1];
    const float b = w[2 * k];
    material->SetVector(fmt::format("_Weight{}", k), {a + b, a + b, a + b, 0});
    // The pair's weighted mean position: for k = 1 and sigma 3 it is about 1.46, nearer the
    // heavier tap 1.
    material->SetFloat(fmt::format("_Offset{}", k), ((2 * k - 1) * a + 2 * k * b) / (a + b));
  }
}

}  // namespace kova
