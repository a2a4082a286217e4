/*
 * Awake must run before Update, which uses the state unchecked; an unknown animation name makes
 * Awake throw.
 */
#include "platform/model2d/skeleton_animation.h"

#include "platform/engine/time.h"

namespace kova::platform {

void SkeletonAnimation::Awake() {
  state_ = std::make_shared<AnimationState>(skeletonData);
  if (!animationName.empty()) state_->SetAnimation(0, animationName, loop);
}

void SkeletonAnimation::Update() { state_->Update(static_cast<float>(Time::deltaTime())); }

}  // namespace kova::platform
