// The component that plays a skeleton: it makes its animation state when awake (from the
// skeleton data it names), starts `animationName` on track 0 when that is set, and steps the
// state every frame on the engine clock. Main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/model2d/animation_state.h"
#include "platform/model2d/skeleton_data.h"

namespace kova::platform {

class SkeletonAnimation : public Behaviour {
 public:
  Ref<SkeletonData> skeletonData;
  std::string animationName;
  bool loop = true;

  // Null until awake. Shared so that script handlers may keep it.
  const std::shared_ptr<AnimationState>& state() const { return state_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::shared_ptr<AnimationState> state_;
};

}  // namespace kova::platform
