// An operation the platform finishes in a later frame (an asynchronous bundle load, a URL read):
// routines `co_await` it through a std::shared_ptr. Main thread only: a worker posts its result
// through the MainThreadQueue, and the posted action calls Complete.
#pragma once

#include <memory>
#include <type_traits>

#include "platform/engine/routine.h"

namespace kova::platform {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;

  bool isDone() const { return done_; }
  float progress() const { return progress_; }  // 0 to 1; 1 once done

  // The finishing side. Progress is clamped to [0, 1] (NaN ignored); Complete sets it to 1 and is final.
  void SetProgress(float progress);
  void Complete();

 private:
  bool done_ = false;
  float progress_ = 0;
};

struct AsyncOperationAwaiter {
  std::shared_ptr<AsyncOperation> operation;  // none: continues at once
  bool await_ready() const noexcept { return !operation || operation->isDone(); }
  // Resumes in the first routine step (step 6) of a later frame in which the operation is done.
  void await_suspend(Routine::Handle awaiting) const;
  void await_resume() const noexcept {}
};

template <class T>
  requires std::is_base_of_v<AsyncOperation, T>
AsyncOperationAwaiter Routine::promise_type::await_transform(std::shared_ptr<T> operation) {
  return AsyncOperationAwaiter{std::move(operation)};
}

}  // namespace kova::platform
