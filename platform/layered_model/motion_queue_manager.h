// The sample framework's motion player: motions play from their start with their fade-in, a
// new start fades the playing ones out, and a priority scheme keeps a motion of lower priority
// from cutting in: a caller reserves a priority before it loads a motion and starts it at that
// priority once loaded. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "platform/layered_model/layered_motion.h"

namespace kova::platform {

class LayeredModel;

class MotionQueueManager {
 public:
  // Starts `motion` now at `priority`; a reservation of that priority is used up. Null does
  // nothing.
  void StartMotionPrio(std::shared_ptr<const LayeredMotion> motion, int priority);
  // Applies every playing motion; true when one changed the parameters. Finished motions drop
  // out, and with the last one the current priority returns to 0.
  bool UpdateParam(LayeredModel& model);
  bool IsFinished() const { return entries_.empty(); }
  void StopAllMotions();

  // False when `priority` is not above both the playing and the reserved priority.
  bool ReserveMotion(int priority);
  void SetReservePriority(int priority) { reservePriority_ = priority; }
  int reservePriority() const { return reservePriority_; }
  int currentPriority() const { return currentPriority_; }

 private:
  struct Entry {
    std::shared_ptr<const LayeredMotion> motion;
    double startMs = 0;
    double fadeOutStartMs = -1;  // set when a newer motion replaced this one
  };
  static float Weight(const Entry& entry, double now);
  static bool Done(const Entry& entry, double now);

  std::vector<Entry> entries_;
  int currentPriority_ = 0;
  int reservePriority_ = 0;
};

}  // namespace kova::platform
