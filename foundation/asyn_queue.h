// AsynQueue<T>: a lock-guarded first-in first-out queue drained in batches of at most
// MaxExeNum (30). Any thread may add; one thread takes batches. The batch list is reused by
// every call, so its taker is done with one batch before asking for the next; Clear() on the
// taker's thread, even from inside a batch, ends that batch (its list becomes empty).
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/core/exception.h"

namespace kova {

template <class T>
class AsynQueue {
 public:
  void AddQueue(T msg) {
    std::lock_guard guard(_queueLock);
    _mQueue.push_back(std::move(msg));
  }
  // The oldest element; EmptyQueueException when there is none.
  T Dequeue() {
    {
      std::lock_guard guard(_queueLock);
      if (!_mQueue.empty()) {
        T first = std::move(_mQueue.front());
        _mQueue.pop_front();
        return first;
      }
    }
    throw platform::EmptyQueueException("Queue empty.");
  }
  // The oldest min(Count, MaxExeNum) elements, in order, in the reused list.
  std::vector<T>& DequeueList() {
    std::lock_guard guard(_queueLock);
    _queueLs.clear();
    const std::size_t n = std::min(_mQueue.size(), static_cast<std::size_t>(std::max(_exeNum, 0)));
    for (std::size_t i = 0; i < n; ++i) {
      _queueLs.push_back(std::move(_mQueue.front()));
      _mQueue.pop_front();
    }
    return _queueLs;
  }
  void Clear() {
    std::deque<T> queued;
    std::vector<T> batch;
    {
      std::lock_guard guard(_queueLock);
      queued.swap(_mQueue);
      batch.swap(_queueLs);
    }
    // The dropped elements are destroyed outside the lock: they may hold anything.
  }
  std::int32_t Count() const {
    std::lock_guard guard(_queueLock);
    return static_cast<std::int32_t>(_mQueue.size());
  }
  std::int32_t MaxExeNum() const {
    std::lock_guard guard(_queueLock);
    return _exeNum;
  }
  void SetMaxExeNum(std::int32_t value) {
    std::lock_guard guard(_queueLock);
    _exeNum = value;
  }

 private:
  mutable std::mutex _queueLock;
  std::deque<T> _mQueue;
  std::int32_t _exeNum = 30;
  std::vector<T> _queueLs;
};

}  // namespace kova
