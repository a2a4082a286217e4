/*
 * Samples a shake at the current engine time and adds up its position curves.
 */
#include "modules/camera/curve_tools.h"

#include <cmath>

#include "platform/engine.h"

namespace kova {

CurveValue CurveTools::GetCurveValue(const std::shared_ptr<CameraShakeVo>& vo, float startTime) {
  CurveValue result;
  if (!vo) return result;
  const float now = static_cast<float>(platform::Time::time());
  if (now < startTime + vo->delayTime) return result;
  // With a start of 10, a delay of 1 and a duration of 2, the curves play from 11 to 13; at 13.1
  // the shake is over.
  if (now > startTime + vo->delayTime + vo->durationTime) {
    result.isOver = true;
    return result;
  }
  float t = now - startTime - vo->delayTime;
  // A NaN time fails both comparisons above and arrives here, so the curves are read at 0.
  if (std::isnan(t)) t = 0;
  for (const std::shared_ptr<CurveVo>& curve : vo->curveList) {
    if (!curve || curve->option != CurveOption::Position) continue;
    const auto axis = [t](const std::optional<platform::AnimationCurve>& c) { return c ? c->Evaluate(t) : 0.0f; };
    result.offset = result.offset + platform::Vector3{axis(curve->AniCurveX()), axis(curve->AniCurveY()),
                                                      axis(curve->AniCurveZ())} * curve->scaleValue;
  }
  return result;
}

}  // namespace kova
