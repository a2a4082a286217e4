// The offset of a stored camera shake at the engine's time: zero before its delay, the sum of
// its Position curves (each axis curve times the curve's scale, a missing axis 0) up to and
// including the end of its duration, then zero with isOver set.
#pragma once

#include <memory>

#include "modules/camera/camera_shake_vo.h"
#include "platform/math.h"

namespace kova {

struct CurveValue {
  platform::Vector3 offset;
  bool isOver = false;
};

class CurveTools {
 public:
  // `startTime` is the engine time at which the shake was accepted; no shake gives zero.
  static CurveValue GetCurveValue(const std::shared_ptr<CameraShakeVo>& vo, float startTime);
};

}  // namespace kova
