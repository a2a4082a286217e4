/*
 * Copies a script's key list into an engine curve on the first call and returns that stored curve
 * afterwards.
 */
#include "modules/camera/camera_shake_vo.h"

namespace kova {

const std::optional<platform::AnimationCurve>& CurveVo::Built(std::optional<platform::AnimationCurve>& curve,
                                                             const std::shared_ptr<CameraPosCurveVo>& keys) {
  if (!curve && keys) {
    curve.emplace();
    for (const auto& key : keys->keys) {
      // Null entries are skipped.
      if (key) curve->AddKey({key->time, key->value, key->inTangent, key->outTangent});
    }
  }
  return curve;
}

}  // namespace kova
