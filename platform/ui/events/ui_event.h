// A multicast event of the UI layer (a button's click, a toggle's value-changed, a scroll
// view's move): listeners are called in the order added, synchronously, on the main thread.
// A listener that throws is written to the engine log and the next one still runs; listeners
// added during a call wait for the next call, listeners removed during it are not called.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/console.h"

namespace kova::platform {

using UIListenerId = std::uint64_t;

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // The id removes this listener again; an empty function is not added (the id is 0).
  UIListenerId AddListener(Listener listener) {
    if (!listener) return 0;
    const UIListenerId id = ++lastId_;
    listeners_.push_back({id, std::make_shared<Listener>(std::move(listener))});
    return id;
  }
  void RemoveListener(UIListenerId id) {
    for (auto& entry : listeners_) {
      if (entry.id == id) entry.call.reset();
    }
    if (depth_ == 0) Compact();
  }
  void RemoveAllListeners() {
    for (auto& entry : listeners_) entry.call.reset();
    if (depth_ == 0) Compact();
  }
  int listenerCount() const {
    int count = 0;
    for (const auto& entry : listeners_) count += entry.call ? 1 : 0;
    return count;
  }

  void Invoke(Args... args) {
    const std::size_t count = listeners_.size();
    ++depth_;
    for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) {
      const std::shared_ptr<Listener> call = listeners_[i].call;  // alive while it runs
      if (!call) continue;
      try {
        (*call)(args...);
      } catch (...) {
        Console::ReportCurrentException();
      }
    }
    if (--depth_ == 0) Compact();
  }

 private:
  struct Entry {
    UIListenerId id;
    std::shared_ptr<Listener> call;  // null once removed
  };
  void Compact() {
    std::erase_if(listeners_, [](const Entry& e) { return !e.call; });
  }

  std::vector<Entry> listeners_;
  UIListenerId lastId_ = 0;
  int depth_ = 0;  // nested Invoke calls running
};

}  // namespace kova::platform
