/*
 * Suspends and resumes routine frames. A timed awaitable records in the RoutineState what it waits
 * for, and the scheduler's walks decide later when to continue. BeginWait must come before the
 * wait's own details are written, because it clears what the previous wait left. Sub-routines need
 * no walk: control passes straight from the awaiting frame to the child and back.
 */
#include "platform/engine/routine.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine_state.h"
#include "platform/engine/time.h"

namespace kova::platform {

using detail::RoutineScheduler;
using detail::RoutineWait;

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// Returning the parent continues it directly, once current points back to it. An outermost frame
// has no parent, so control returns to RoutineScheduler::Resume, which still reads done() and the
// error from the frame suspended here.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle finished) noexcept {
  promise_type& promise = finished.promise();
  if (promise.parent) {
    if (promise.state != nullptr) promise.state->current = promise.parent;
    return promise.parent;
  }
  return std::noop_coroutine();
}

// The child gets the state before its first step, so its own waits land in the same RoutineState.
std::coroutine_handle<> Routine::SubRoutineAwaiter::await_suspend(Handle awaiting) noexcept {
  promise_type& promise = child.handle_.promise();
  promise.state = awaiting.promise().state;
  promise.parent = awaiting;
  if (promise.state != nullptr) promise.state->current = child.handle_;
  return child.handle_;
}

void Routine::SubRoutineAwaiter::await_resume() {
  if (child.handle_ && child.handle_.promise().error) std::rethrow_exception(child.handle_.promise().error);
}

bool RoutineHandle::IsRunning() const {
  const auto state = state_.lock();
  return state && !state->ended;
}

bool RoutineHandle::Awaiter::await_ready() const noexcept {
  const auto state = awaited.lock();
  return !state || state->ended;
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle awaiting) const {
  RoutineScheduler::BeginWait(awaiting, RoutineWait::OtherRoutine);
  RoutineScheduler::StateOf(awaiting).other = awaited;
}

void NextFrame::await_suspend(Routine::Handle awaiting) const { WaitFrames{1}.await_suspend(awaiting); }

void WaitFrames::await_suspend(Routine::Handle awaiting) const {
  RoutineScheduler::BeginWait(awaiting, RoutineWait::Frames);
  detail::RoutineState& state = RoutineScheduler::StateOf(awaiting);
  // Awaited in frame 10, a count of 3 gives frame 13, and 0 gives 11.
  state.targetFrame = state.awaitFrame + std::max(count, 1);
}

void WaitForSeconds::await_suspend(Routine::Handle awaiting) const {
  RoutineScheduler::BeginWait(awaiting, RoutineWait::Seconds);
  // A NaN target would make the comparison in Due false forever, so NaN becomes 0.
  RoutineScheduler::StateOf(awaiting).targetTime = Time::time() + (std::isnan(seconds) ? 0 : seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle awaiting) const {
  RoutineScheduler::BeginWait(awaiting, RoutineWait::RealSeconds);
  RoutineScheduler::StateOf(awaiting).targetTime = Time::realtimeSinceStartup() + (std::isnan(seconds) ? 0 : seconds);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle awaiting) const {
  RoutineScheduler::BeginWait(awaiting, RoutineWait::EndOfFrame);
  const detail::EngineState& engine = detail::RequireState();
  // Asked before the end-of-frame step of frame 20, the target is 20; during that step, or between
  // frames, it is 21.
  const bool beforeEndOfFrame = engine.inFrame && engine.step < FrameStep::EndOfFrame;
  RoutineScheduler::StateOf(awaiting).targetFrame = engine.frameCount + (beforeEndOfFrame ? 0 : 1);
}

void WaitUntil::await_suspend(Routine::Handle awaiting) const {
  RoutineScheduler::BeginWait(awaiting, RoutineWait::Until);
  RoutineScheduler::StateOf(awaiting).until = condition;
}

}  // namespace kova::platform
