/*
 * Holds one entry per track number and moves each along by the frame's time, reporting every end
 * to the Complete handlers. Handlers run in the middle of the walk and may change the tracks,
 * which shapes how Update reads them.
 */
#include "platform/model2d/animation_state.h"

#include <fmt/format.h>

#include "platform/core/exception.h"

namespace kova::platform {

void AnimationState::SetAnimation(int trackIndex, const std::string& animationName, bool loop) {
  const SkeletonData* data = data_.Get();
  const SkeletonAnimationInfo* info = data != nullptr ? data->FindAnimation(animationName) : nullptr;
  // Thrown before any track is touched, so a wrong name leaves the current animation playing.
  if (info == nullptr) throw ArgumentException(fmt::format("no animation '{}' in the skeleton data", animationName), "animationName");
  TrackEntry entry{trackIndex, animationName, loop, 0, info->duration, false};
  for (TrackEntry& track : tracks_) {
    if (track.trackIndex == trackIndex) {
      track = entry;
      return;
    }
  }
  tracks_.push_back(entry);
}

void AnimationState::Update(float deltaTime) {
  // By index: a Complete handler may set animations (and so add tracks) while this runs.
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    if (tracks_[i].ended) continue;
    tracks_[i].time += deltaTime;
    if (tracks_[i].time < tracks_[i].duration) continue;
    if (tracks_[i].loop && tracks_[i].duration > 0) {
      // Carries the overshoot into the next round: 1.1 of 1.0 seconds becomes 0.1.
      tracks_[i].time -= tracks_[i].duration;
    } else if (!tracks_[i].loop) {
      tracks_[i].time = tracks_[i].duration;
      tracks_[i].ended = true;
    }
    // A copy, since a handler that adds a track can move the vector's storage.
    const TrackEntry finished = tracks_[i];
    complete_.Invoke(finished);
  }
}

const TrackEntry* AnimationState::GetCurrent(int trackIndex) const {
  for (const TrackEntry& track : tracks_) {
    if (track.trackIndex == trackIndex) return &track;
  }
  return nullptr;
}

}  // namespace kova::platform
