// The value holder of a tween step (its end value and its initial value): which member a step
// uses follows from its kind (the sets below). SetVal reads an object's current value into the
// holder, as the authoring tools do. Main thread.
#pragma once

#include <string>
#include <vector>

#include "modules/tween/tween_func.h"
#include "platform/engine.h"
#include "platform/math.h"

namespace kova {

struct TweenArguments {
  platform::Vector3 Vec3{};
  float Fval = 0;
  platform::Color Color{1, 1, 1, 1};
  std::string Str;

  // Kinds by argument class.
  static const std::vector<int> Vec3Vals;
  static const std::vector<int> FVals;
  static const std::vector<int> ColorVals;
  static bool IsVec3Func(TweenFunc func);
  static bool IsFvalFunc(TweenFunc func);
  static bool IsColorFunc(TweenFunc func);

  // Stores the object's current value for the kind in Vec3 or Fval (DoFade stores 1 without
  // reading anything); the anchored and size kinds leave the holder as it is on an object that
  // is no UI rectangle. DoColor and above raise ArgumentOutOfRangeException.
  void SetVal(platform::Transform* trans, TweenFunc func);

  friend bool operator==(const TweenArguments&, const TweenArguments&) = default;
};

}  // namespace kova
