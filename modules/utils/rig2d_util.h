// The scripts' view of 2D skeletal animations: the animation and skin names of the skeleton data
// behind a skeleton component, in the data's order, and completion handlers on an animation
// state (each call adds one more; none is ever removed; the finished track is not passed on).
// Main thread; a missing state or component raises ArgumentNullException.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/model2d.h"

namespace kova {

class Rig2DUtil {
 public:
  static void AddStateComFun(const std::shared_ptr<platform::AnimationState>& state, std::function<void()> action);
  // Empty when the component has no (live) skeleton data.
  static std::vector<std::string> GetAnimationNames(platform::SkeletonAnimation* animation);
  static std::vector<std::string> GetSkinNames(platform::SkeletonAnimation* animation);
};

}  // namespace kova
