// The animation state of the 2D skeletal runtime: the animation playing on each track of one
// skeleton, stepped by its owner each frame. Every time an animation reaches its end (each
// loop's end, or the end of one that does not loop) the Complete event runs with the track;
// an animation of length 0 completes at every step. Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/model2d/skeleton_data.h"
#include "platform/ui/events/ui_event.h"

namespace kova::platform {

struct TrackEntry {
  int trackIndex = 0;
  std::string animation;
  bool loop = false;
  float time = 0;  // seconds into the animation
  float duration = 0;
  bool ended = false;  // a non-looping animation that has completed
};

class AnimationState {
 public:
  explicit AnimationState(Ref<SkeletonData> data) : data_(data) {}

  // ArgumentException when the skeleton data has no such animation (or is gone).
  void SetAnimation(int trackIndex, const std::string& animationName, bool loop);
  void ClearTracks() { tracks_.clear(); }
  // Advances every track by `deltaTime` seconds, raising Complete at each end reached.
  void Update(float deltaTime);
  // The track's entry, or null when nothing plays on it.
  const TrackEntry* GetCurrent(int trackIndex) const;

  UIEvent<const TrackEntry&>& Complete() { return complete_; }

 private:
  Ref<SkeletonData> data_;
  std::vector<TrackEntry> tracks_;
  UIEvent<const TrackEntry&> complete_;
};

}  // namespace kova::platform
