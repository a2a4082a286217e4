// The handle of one request in flight: any thread may abort it, and the request then ends
// promptly with HttpError::Aborted (unless it had already ended). Shared by the caller and the
// thread that runs the request; a handle may be made first and passed to a synchronous Send.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>

namespace kova::platform {

class HttpCall {
 public:
  void Abort();
  bool IsAborted() const { return aborted_.load(std::memory_order_acquire); }

  // The thread running the request wakes its wait through this (internal to the HTTP client).
  void SetWake(std::function<void()> wake);

 private:
  std::atomic<bool> aborted_{false};
  std::mutex lock_;
  std::function<void()> wake_;
};

}  // namespace kova::platform
