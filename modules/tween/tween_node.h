// One configured tween step of a TweenBehaviour: what to animate, to which end value from which
// initial value, for how long after which delay, with which ease and loops, and which
// behaviours to start when it completes. A plain value; templates write it inline.
#pragma once

#include <string>
#include <vector>

#include "modules/tween/tween_arguments.h"
#include "modules/tween/tween_func.h"
#include "platform/curve.h"
#include "platform/engine.h"

namespace kova {

class TweenBehaviour;

struct TweenNode {
  std::string NodeName;               // a label for authoring
  std::int32_t LoopTimes = 0;         // 0 plays once; otherwise the loop count (-1 endless)
  std::int32_t LoopType = 0;          // platform::LoopType: Restart 0, Yoyo 1, Incremental 2
  std::int32_t EaseType = 0;          // platform::Ease, numbered as stored (0: the default ease)
  bool UseCurveEase = false;          // ease by EaseCurve instead of EaseType
  platform::AnimationCurve EaseCurve;
  kova::TweenFunc TweenFunc = kova::TweenFunc::DoScale;
  TweenArguments Args;                // the end value
  bool IsInitArgs = true;             // apply InitArgs before playing and after stopping
  TweenArguments InitArgs;            // the initial value
  float Time = 0;                     // seconds, before the time scale
  float Delay = 0;                    // seconds before the step starts, before the time scale
  // Started in order when the step's tween completes; empty entries are passed over.
  std::vector<platform::Ref<TweenBehaviour>> CompleteBehaviours;
};

}  // namespace kova
