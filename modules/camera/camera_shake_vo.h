// The records of a camera shake, made and filled by the scripts: a shake (delay, duration and
// its curves), each curve's option, scale and per-axis key lists, and the keys. The per-axis
// curves are built from the key lists on their first read and kept; later key changes are not
// seen. Scripts set `curveList` and `keys` as whole lists.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/curve.h"

namespace kova {

enum class CurveOption { Position = 0, Rotation = 1, Scale = 2, TargetsPosition = 3, LookatPosition = 4 };

struct CameraKeyframeVo {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

struct CameraPosCurveVo {
  std::int32_t pos = 0;
  std::vector<std::shared_ptr<CameraKeyframeVo>> keys;
};

class CurveVo {
 public:
  CurveOption option = CurveOption::Position;
  float scaleValue = 0;
  bool isWorld = false;
  std::shared_ptr<CameraPosCurveVo> aniCurvePosX;
  std::shared_ptr<CameraPosCurveVo> aniCurvePosY;
  std::shared_ptr<CameraPosCurveVo> aniCurvePosZ;

  // None while the matching key list is absent.
  const std::optional<platform::AnimationCurve>& AniCurveX() { return Built(_aniCurveX, aniCurvePosX); }
  const std::optional<platform::AnimationCurve>& AniCurveY() { return Built(_aniCurveY, aniCurvePosY); }
  const std::optional<platform::AnimationCurve>& AniCurveZ() { return Built(_aniCurveZ, aniCurvePosZ); }

 private:
  static const std::optional<platform::AnimationCurve>& Built(std::optional<platform::AnimationCurve>& curve,
                                                              const std::shared_ptr<CameraPosCurveVo>& keys);
  std::optional<platform::AnimationCurve> _aniCurveX;
  std::optional<platform::AnimationCurve> _aniCurveY;
  std::optional<platform::AnimationCurve> _aniCurveZ;
};

struct CameraShakeVo {
  std::string id;
  float delayTime = 0;
  float durationTime = 0;
  std::vector<std::shared_ptr<CurveVo>> curveList;
};

}  // namespace kova
