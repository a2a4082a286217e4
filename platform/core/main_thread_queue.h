// The platform's main-thread queue: the one road by which platform completions (bundle loads,
// URL reads, messages from the Java side, delegates posted from other threads) reach the main
// thread. Post from any thread; the engine drains it once a frame, oldest first.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>

namespace kova::platform {

class MainThreadQueue {
 public:
  // Any thread. The action runs on the main thread in a later drain.
  static void Post(std::function<void()> action);
  // Main thread. Runs up to `max` actions queued before the call, oldest first; an action
  // that throws is reported to the engine console and the rest still run. Returns the count.
  static std::size_t RunPending(std::size_t max = std::numeric_limits<std::size_t>::max());
  static std::size_t Pending();
  // Drops every queued action (a fresh engine in tests).
  static void Clear();

  // The thread that called MarkMainThread (the engine's constructor) is the main thread.
  static void MarkMainThread();
  static bool IsMainThread();
};

}  // namespace kova::platform
