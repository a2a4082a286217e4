// SafeQueue<T>: a first-in first-out queue guarded by an atomic spin flag, for one producer
// side and the report-sender thread. Enqueue and Dequeue spin until they hold the flag; the
// Try forms give up after `trycount` attempts. A failure inside releases the flag and is raised.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <optional>

namespace kova {

template <class T>
class SafeQueue {
 public:
  static constexpr std::int32_t trycount = 300000;

  void Enqueue(T t) {
    while (!Acquire()) Relax();
    Holder hold(*this);
    _queue.push_back(std::move(t));
  }
  // The oldest element, or none when the queue is empty.
  std::optional<T> Dequeue() {
    while (!Acquire()) Relax();
    Holder hold(*this);
    if (_queue.empty()) return std::nullopt;
    std::optional<T> first(std::move(_queue.front()));
    _queue.pop_front();
    return first;
  }
  bool TryEnqueue(T t) {
    if (!TryAcquire()) return false;
    Holder hold(*this);
    _queue.push_back(std::move(t));
    return true;
  }
  // False when the flag stayed taken or the queue is empty; `t` is then untouched.
  bool TryDequeue(T& t) {
    if (!TryAcquire()) return false;
    Holder hold(*this);
    if (_queue.empty()) return false;
    t = std::move(_queue.front());
    _queue.pop_front();
    return true;
  }

 private:
  struct Holder {
    explicit Holder(SafeQueue& q) : queue(q) {}
    ~Holder() { queue._isTaked.store(0, std::memory_order_release); }
    SafeQueue& queue;
  };

  bool Acquire() { return _isTaked.exchange(1, std::memory_order_acquire) == 0; }
  bool TryAcquire() {
    for (std::int32_t i = 0; i < trycount; ++i) {
      if (Acquire()) return true;
      Relax();
    }
    return false;
  }
  static void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }

  std::deque<T> _queue;
  std::atomic<std::int32_t> _isTaked{0};  // 0 free, 1 held
};

}  // namespace kova
