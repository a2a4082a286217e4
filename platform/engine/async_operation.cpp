/*
 * Records an operation's progress and completion, and parks an awaiting routine with the
 * scheduler, storing the shared operation in the routine's state.
 */
#include "platform/engine/async_operation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/routine_scheduler.h"

namespace kova::platform {

void AsyncOperation::SetProgress(float progress) {
  // A late progress report after completion cannot pull the value back from 1.
  if (done_ || std::isnan(progress)) return;
  progress_ = std::clamp(progress, 0.0f, 1.0f);
}

void AsyncOperation::Complete() {
  done_ = true;
  progress_ = 1;
}

void AsyncOperationAwaiter::await_suspend(Routine::Handle awaiting) const {
  detail::RoutineScheduler::BeginWait(awaiting, detail::RoutineWait::Operation);
  detail::RoutineScheduler::StateOf(awaiting).operation = operation;
}

}  // namespace kova::platform
