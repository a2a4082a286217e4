// The sample framework's model matrix: places the canvas (pixels, y down) in model space
// (y up) by one uniform scale and a shift; SetWidth or SetHeight fix the scale so that side
// spans that many units, SetCenterPosition then puts the canvas centre there. Main thread.
#pragma once

#include <array>

namespace kova::platform {

class ModelMatrix {
 public:
  ModelMatrix(float canvasWidth, float canvasHeight);

  void SetWidth(float width);
  void SetHeight(float height);
  void SetCenterPosition(float x, float y);
  // Model space back to canvas pixels.
  float InvertTransformX(float x) const { return (x - tx_) / sx_; }
  float InvertTransformY(float y) const { return (y - ty_) / sy_; }
  float TransformX(float x) const { return x * sx_ + tx_; }
  float TransformY(float y) const { return y * sy_ + ty_; }
  // Column-major, as the model's SetMatrix takes it.
  std::array<float, 16> GetArray() const;

 private:
  float canvasWidth_, canvasHeight_;
  float sx_ = 1, sy_ = -1, tx_ = 0, ty_ = 0;
};

}  // namespace kova::platform
