// Inside the engine: the started routines and their waits. Not for callers outside
// platform/engine; they use Behaviour::StartRoutine and the awaitables of routine.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/async_operation.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace kova::platform {
class Behaviour;
}

namespace kova::platform::detail {

enum class RoutineWait { Frames, Seconds, RealSeconds, EndOfFrame, Until, Operation, OtherRoutine };

struct RoutineState {
  Routine::Handle top;
  Routine::Handle current;  // the innermost suspended frame
  Ref<Behaviour> host;
  RoutineWait wait = RoutineWait::Frames;
  int awaitFrame = 0;   // frame count when the wait began
  int targetFrame = 0;  // Frames and EndOfFrame
  double targetTime = 0;
  std::function<bool()> until;
  std::shared_ptr<AsyncOperation> operation;
  std::weak_ptr<RoutineState> other;
  bool running = false;
  bool stopRequested = false;
  bool ended = false;
};

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler() { StopAll(); }

  // Runs the first step of `routine` on `host`.
  std::shared_ptr<RoutineState> Start(Behaviour& host, Routine routine);
  void Stop(RoutineState& state);
  void StopAll();

  // The routine step (step 6) and the end-of-frame step (step 10).
  void ResumeDue();
  void ResumeEndOfFrame();

  // Called by the awaitables as a routine suspends.
  static RoutineState& StateOf(Routine::Handle awaiting);
  static void BeginWait(Routine::Handle awaiting, RoutineWait wait);

 private:
  void Resume(RoutineState& state);
  void End(RoutineState& state);
  bool Due(RoutineState& state) const;
  void Compact();

  std::vector<std::shared_ptr<RoutineState>> states_;  // in start order
  int walking_ = 0;
};

}  // namespace kova::platform::detail
