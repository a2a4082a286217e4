// KvEngine.Tools.AsynQueue: a lock-guarded queue of parameterless actions; each Update runs at
// most 20 of them, oldest first, each as a guarded call that logs its failure. Any thread may
// add; Update runs the actions on its caller's thread, outside the lock, and expects a single
// calling thread; an action may call Update again (it runs the next batch inside). Nothing calls Update by itself: its owner does. (Not the generic AsynQueue<T>.)
#pragma once

#include <cstdint>

#include "platform/core/callable.h"

namespace kova::KvEngine::Tools {

class AsynQueue {
 public:
  static void AddQueue(platform::Callable callBack);
  // Runs the actions queued before the call, at most 20; actions queued meanwhile (by a
  // running action, or by another thread) wait for the next call. The count is read under
  // the lock, together with taking the batch.
  static void Update();
  // The actions waiting (under the lock).
  static std::int32_t Count();
};

}  // namespace kova::KvEngine::Tools
