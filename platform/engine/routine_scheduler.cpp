/*
 * Drives started routines from wait to wait. Start takes over the coroutine frame and runs it to
 * its first suspension; ResumeDue and ResumeEndOfFrame then walk the list in start order and
 * resume what is due. Awaitables write their wait into RoutineState through BeginWait as the frame
 * suspends, and the walks read it back. Ended states stay listed until no walk is under way, since
 * the walks go by index.
 */
#include "platform/engine/routine_scheduler.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_state.h"
#include "platform/engine/time.h"

namespace kova::platform::detail {
namespace {

// Frame times summed in double drift by far less than this; a wait of exactly n frame times
// then ends after n frames, not n + 1.
constexpr double kTimeSlack = 1e-7;

void LogRoutineError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (...) {
    Console::ReportCurrentException();
  }
}

}  // namespace

std::shared_ptr<RoutineState> RoutineScheduler::Start(Behaviour& host, Routine routine) {
  auto state = std::make_shared<RoutineState>();
  if (!routine.handle_) {
    state->ended = true;
    return state;
  }
  state->top = std::exchange(routine.handle_, {});
  state->current = state->top;
  state->host = &host;
  state->top.promise().state = state.get();
  // Listed before the first step, so that a StopAll during that step finds the routine.
  states_.push_back(state);
  host.routines_.push_back(state);
  Resume(*state);
  return state;
}

void RoutineScheduler::Stop(RoutineState& state) {
  if (state.ended) return;
  if (state.running) {
    // Its frame is on the stack: it ends when it next suspends.
    state.stopRequested = true;
    return;
  }
  End(state);
}

void RoutineScheduler::StopAll() {
  // A copy, because destroying a frame runs the destructors of its locals, which may start or stop
  // routines.
  const auto states = states_;
  for (const auto& state : states) Stop(*state);
  if (walking_ == 0) Compact();
}

void RoutineScheduler::ResumeDue() {
  ++walking_;
  // Routines started during the walk are appended past count; their first step ran in Start, and
  // they wait for the next walk.
  const std::size_t count = states_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::shared_ptr<RoutineState> state = states_[i];
    if (state->ended || state->running) continue;
    bool due = false;
    // Due runs the condition of WaitUntil, which may throw; that routine ends and the walk goes
    // on.
    try {
      due = Due(*state);
    } catch (...) {
      Console::ReportCurrentException();
      End(*state);
      continue;
    }
    if (due) Resume(*state);
  }
  if (--walking_ == 0) Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
  ++walking_;
  const int frame = RequireState().frameCount;
  const std::size_t count = states_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::shared_ptr<RoutineState> state = states_[i];
    if (state->ended || state->running) continue;
    if (state->wait == RoutineWait::EndOfFrame && state->targetFrame <= frame) Resume(*state);
  }
  if (--walking_ == 0) Compact();
}

RoutineState& RoutineScheduler::StateOf(Routine::Handle awaiting) { return *awaiting.promise().state; }

void RoutineScheduler::BeginWait(Routine::Handle awaiting, RoutineWait wait) {
  RoutineState& state = StateOf(awaiting);
  state.current = awaiting;
  state.wait = wait;
  state.awaitFrame = RequireState().frameCount;
  state.until = nullptr;
  state.operation.reset();
  state.other.reset();
}

void RoutineScheduler::Resume(RoutineState& state) {
  if (state.ended || state.running) return;
  if (!state.host) {
    End(state);
    return;
  }
  // A suspension by an awaitable not of this engine counts as waiting one frame.
  state.wait = RoutineWait::Frames;
  state.awaitFrame = RequireState().frameCount;
  state.targetFrame = state.awaitFrame + 1;
  state.running = true;
  state.current.resume();
  state.running = false;
  if (state.top.done()) {
    // Copied out first, because End destroys the promise that holds it.
    const std::exception_ptr error = state.top.promise().error;
    End(state);
    if (error) LogRoutineError(error);
  } else if (state.stopRequested) {
    End(state);
  }
}

// The state is marked ended and emptied before the frame is destroyed, so a destructor in it that
// calls Stop on this routine returns at once instead of destroying the frame twice.
void RoutineScheduler::End(RoutineState& state) {
  if (state.ended) return;
  state.ended = true;
  const Routine::Handle top = std::exchange(state.top, {});
  state.current = {};
  state.until = nullptr;
  state.operation.reset();
  // Destroying the outermost frame destroys the sub-routines it awaits, innermost last held.
  if (top) top.destroy();
}

bool RoutineScheduler::Due(RoutineState& state) const {
  const EngineState& engine = RequireState();
  // Even a wait of zero seconds lasts until a later frame: begun in frame 5, it continues in frame
  // 6 at the earliest.
  const bool laterFrame = engine.frameCount > state.awaitFrame;
  switch (state.wait) {
    case RoutineWait::Frames:
      return engine.frameCount >= state.targetFrame;
    case RoutineWait::Seconds:
      // Ten steps of 0.1 sum to 0.9999999999999999; the slack lets a wait of 1 second end there.
      return laterFrame && Time::time() + kTimeSlack >= state.targetTime;
    case RoutineWait::RealSeconds:
      return laterFrame && Time::realtimeSinceStartup() + kTimeSlack >= state.targetTime;
    // ResumeEndOfFrame picks these up by targetFrame.
    case RoutineWait::EndOfFrame:
      return false;
    case RoutineWait::Until:
      return laterFrame && (!state.until || state.until());
    case RoutineWait::Operation:
      return laterFrame && (!state.operation || state.operation->isDone());
    case RoutineWait::OtherRoutine: {
      const auto other = state.other.lock();
      return laterFrame && (!other || other->ended);
    }
  }
  return false;
}

void RoutineScheduler::Compact() {
  std::erase_if(states_, [](const std::shared_ptr<RoutineState>& state) { return state->ended; });
}

}  // namespace kova::platform::detail
