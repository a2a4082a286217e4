// PriorityQueue<T>: a bucket queue over int32 priorities, first in first out within a priority
// (or at the front when asked), smaller priority first unless built larger-first.
// Main thread only, no locks. Dequeue on an empty queue raises IndexOutOfRangeException: test
// Count first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/exception.h"

namespace kova::KvEngine::Tools {

// T is compared with its own operator== (identity for handles such as std::shared_ptr).
// The same item may be queued more than once; the queue does not prevent it.
template <class T>
class PriorityQueue {
 public:
  PriorityQueue() : PriorityQueue(false) {}
  // isBigPriority: a larger priority is served first.
  explicit PriorityQueue(bool isBigPriority) { InitObj(isBigPriority); }

  int Count() const { return _count; }

  // atFirst: to the front of its priority's list instead of the back.
  void Enqueue(T obj, int priority, bool atFirst = false) {
    const bool currentEmpty = _queueDict[_curQueue].items.empty();
    std::size_t bucket = 0;
    if (auto it = _index.find(priority); it != _index.end()) {
      bucket = it->second;
    } else {
      bucket = AddBucket(priority);
    }
    auto& items = _queueDict[bucket].items;
    if (atFirst) {
      items.push_front(std::move(obj));
    } else {
      items.push_back(std::move(obj));
    }
    // An equal priority leaves the cursor alone: it already points at that list.
    if (currentEmpty || IsBetter(priority, _cursor)) {
      _cursor = priority;
      _curQueue = bucket;
    }
    ++_count;
  }

  // Removes and returns the front item of the best priority; IndexOutOfRangeException when
  // empty (nothing is changed then).
  T Dequeue() {
    if (_count == 0) throw platform::IndexOutOfRangeException("Dequeue on an empty PriorityQueue.");
    auto& items = _queueDict[_curQueue].items;
    T item = std::move(items.front());
    items.pop_front();
    --_count;
    if (items.empty()) ReSetHightQueue();
    return item;
  }

  bool IsInPriorityQueue(int priority, const T& obj) const {
    const auto it = _index.find(priority);
    return it != _index.end() && Holds(_queueDict[it->second].items, obj);
  }

  // 0 for a priority never used.
  int GetCount(int priority) const {
    const auto it = _index.find(priority);
    return it == _index.end() ? 0 : static_cast<int>(_queueDict[it->second].items.size());
  }

  // The first priority, in order of first use (0 first), whose list holds obj; 0 when none
  // does, so an item queued at 0 and an absent one read alike: Contains tells them apart.
  int GetPriority(const T& obj) const {
    for (const auto& bucket : _queueDict) {
      if (Holds(bucket.items, obj)) return bucket.priority;
    }
    return 0;
  }

  bool Contains(const T& obj) const {
    for (const auto& bucket : _queueDict) {
      if (Holds(bucket.items, obj)) return true;
    }
    return false;
  }

  // Empties the list of one priority; a priority never used changes nothing.
  void Clear(int priority) {
    const auto it = _index.find(priority);
    if (it == _index.end()) return;
    auto& items = _queueDict[it->second].items;
    _count -= static_cast<int>(items.size());
    items.clear();
    if (priority == _cursor) ReSetHightQueue();
  }

  // Empties every list; the lists themselves stay, as they do for the queue's whole life.
  void Clear() {
    for (auto& bucket : _queueDict) bucket.items.clear();
    _count = 0;
    _cursor = 0;
    _curQueue = _index.at(0);
  }

 private:
  struct Bucket {
    std::int32_t priority;
    std::deque<T> items;
  };

  void InitObj(bool isBigPriority) {
    _isBigPriority = isBigPriority;
    _count = 0;
    _queueDict.clear();
    _index.clear();
    _curQueue = AddBucket(0);
    _cursor = 0;
  }

  std::size_t AddBucket(int priority) {
    _queueDict.push_back(Bucket{priority, {}});
    _index.emplace(priority, _queueDict.size() - 1);
    return _queueDict.size() - 1;
  }

  bool IsBetter(int priority, int than) const { return _isBigPriority ? priority > than : priority < than; }

  static bool Holds(const std::deque<T>& items, const T& obj) {
    for (const auto& item : items) {
      if (item == obj) return true;
    }
    return false;
  }

  // Moves the cursor to the best priority whose list holds items, or to 0.
  void ReSetHightQueue() {
    const int key = _isBigPriority ? GetMax() : GetMin();
    _cursor = key;
    _curQueue = _index.at(key);
  }

  int GetMax() const { return BestNonEmpty([](int a, int b) { return a > b; }); }
  int GetMin() const { return BestNonEmpty([](int a, int b) { return a < b; }); }

  // One pass over every priority ever used.
  template <class Better>
  int BestNonEmpty(Better better) const {
    bool found = false;
    int best = 0;
    for (const auto& bucket : _queueDict) {
      if (bucket.items.empty()) continue;
      if (!found || better(bucket.priority, best)) best = bucket.priority;
      found = true;
    }
    return best;
  }

  // Buckets in order of first use (priority 0 first); a bucket is never removed, so indexes
  // into _queueDict stay valid for the queue's life.
  std::vector<Bucket> _queueDict;
  std::unordered_map<std::int32_t, std::size_t> _index;
  std::int32_t _cursor = 0;
  std::size_t _curQueue = 0;  // index of _cursor's bucket
  bool _isBigPriority = false;
  std::int32_t _count = 0;
};

}  // namespace kova::KvEngine::Tools
