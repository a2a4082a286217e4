/*
 * Keeps the playing motions in start order, each with its start time and, once replaced, the time
 * its fade-out began. StartMotionPrio appends, UpdateParam applies and then removes what is
 * finished; weights and ends are computed from the clock, not stored.
 */
#include "platform/layered_model/motion_queue_manager.h"

#include <algorithm>

#include "platform/layered_model/layered_model_runtime.h"

namespace kova::platform {

void MotionQueueManager::StartMotionPrio(std::shared_ptr<const LayeredMotion> motion, int priority) {
  if (!motion) return;
  const double now = LayeredModelRuntime::ClockMs();
  // A motion already fading keeps its earlier time, so further starts do not prolong its fade.
  for (Entry& entry : entries_) {
    if (entry.fadeOutStartMs < 0) entry.fadeOutStartMs = now;
  }
  if (priority == reservePriority_) reservePriority_ = 0;
  currentPriority_ = priority;
  entries_.push_back({std::move(motion), now, -1});
}

// Fade-in and fade-out multiply. An unreplaced, non-looping motion of 2000 ms with a 500 ms
// fade-out weighs 0.5 at 1750 ms.
float MotionQueueManager::Weight(const Entry& entry, double now) {
  const LayeredMotion& motion = *entry.motion;
  const double elapsed = now - entry.startMs;
  double weight = motion.fadeInMs() > 0 ? std::min(1.0, elapsed / motion.fadeInMs()) : 1.0;
  if (entry.fadeOutStartMs >= 0) {
    weight *= motion.fadeOutMs() > 0 ? std::max(0.0, 1 - (now - entry.fadeOutStartMs) / motion.fadeOutMs()) : 0.0;
  } else if (!motion.loop() && motion.fadeOutMs() > 0) {
    weight *= std::clamp((motion.durationMs() - elapsed) / motion.fadeOutMs(), 0.0, 1.0);
  }
  return static_cast<float>(weight);
}

bool MotionQueueManager::Done(const Entry& entry, double now) {
  if (entry.fadeOutStartMs >= 0) return now - entry.fadeOutStartMs >= entry.motion->fadeOutMs();
  return !entry.motion->loop() && now - entry.startMs >= entry.motion->durationMs();
}

bool MotionQueueManager::UpdateParam(LayeredModel& model) {
  const double now = LayeredModelRuntime::ClockMs();
  bool updated = false;
  for (const Entry& entry : entries_) {
    if (Done(entry, now)) continue;
    entry.motion->Apply(model, now - entry.startMs, Weight(entry, now));
    updated = true;
  }
  // Uses the same `now` as the loop, so exactly the entries skipped there are removed.
  std::erase_if(entries_, [now](const Entry& entry) { return Done(entry, now); });
  if (entries_.empty()) currentPriority_ = 0;
  return updated;
}

void MotionQueueManager::StopAllMotions() {
  entries_.clear();
  currentPriority_ = 0;
}

bool MotionQueueManager::ReserveMotion(int priority) {
  if (priority <= reservePriority_ || priority <= currentPriority_) return false;
  reservePriority_ = priority;
  return true;
}

}  // namespace kova::platform
