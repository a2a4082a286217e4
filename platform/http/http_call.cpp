/*
 * Stores the abort flag before calling the wake function, so the woken thread already finds it
 * set.
 */
#include "platform/http/http_call.h"

namespace kova::platform {

void HttpCall::Abort() {
  aborted_.store(true, std::memory_order_release);
  std::lock_guard guard(lock_);
  if (wake_) wake_();
}

void HttpCall::SetWake(std::function<void()> wake) {
  std::lock_guard guard(lock_);
  wake_ = std::move(wake);
}

}  // namespace kova::platform
