/*
 * Reads names out of a component's skeleton data and hooks functions to an animation state's
 * completion. Both name getters share one lookup, which raises for a missing component but gives
 * null for missing data.
 */
#include "modules/utils/rig2d_util.h"

#include "platform/core/exception.h"

namespace kova {
namespace {

const platform::SkeletonData* DataOf(platform::SkeletonAnimation* animation) {
  if (animation == nullptr) throw platform::ArgumentNullException("no skeleton animation", "animation");
  return animation->skeletonData.Get();
}

}  // namespace

void Rig2DUtil::AddStateComFun(const std::shared_ptr<platform::AnimationState>& state, std::function<void()> action) {
  if (state == nullptr) throw platform::ArgumentNullException("no animation state", "state");
  state->Complete().AddListener([action = std::move(action)](const platform::TrackEntry&) {
    // Calling an empty std::function throws std::bad_function_call, so a handler registered
    // without an action does nothing.
    if (action) action();
  });
}

std::vector<std::string> Rig2DUtil::GetAnimationNames(platform::SkeletonAnimation* animation) {
  std::vector<std::string> names;
  if (const platform::SkeletonData* data = DataOf(animation)) {
    for (const auto& info : data->animations()) names.push_back(info.name);
  }
  return names;
}

std::vector<std::string> Rig2DUtil::GetSkinNames(platform::SkeletonAnimation* animation) {
  const platform::SkeletonData* data = DataOf(animation);
  return data != nullptr ? data->skins() : std::vector<std::string>{};
}

}  // namespace kova
