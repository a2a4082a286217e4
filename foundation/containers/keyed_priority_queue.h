// KeyedPriorityQueue<TK, TV, TP>: a binary min-heap of (key, value, priority) entries; the
// smallest priority comes out first, the smaller key first among equal priorities. Listeners of
// FirstElementChanged hear when the head value changes. Main thread only, except that adding and
// removing listeners is safe from any thread. Handlers run after the queue is consistent.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace kova {

// What FirstElementChanged reports; an absent element means the queue held none.
template <class T>
class KeyedPriorityQueueHeadChangedEventArgs {
 public:
  KeyedPriorityQueueHeadChangedEventArgs(std::optional<T> oldFirstElement, std::optional<T> newFirstElement)
      : _newFirstElement(std::move(newFirstElement)), _oldFirstElement(std::move(oldFirstElement)) {}

  const std::optional<T>& NewFirstElement() const { return _newFirstElement; }
  const std::optional<T>& OldFirstElement() const { return _oldFirstElement; }

 private:
  std::optional<T> _newFirstElement;
  std::optional<T> _oldFirstElement;
};

// Keys and values are compared with operator== (the first matching key is removed; keys need
// not be unique); priorities and keys are ordered by PriorityLess and KeyLess. An empty queue
// answers Dequeue, Peek, Remove and FindByPriority with an absent value, not an error.
template <class TK, class TV, class TP, class PriorityLess = std::less<TP>, class KeyLess = std::less<TK>>
class KeyedPriorityQueue {
 public:
  using EventArgs = KeyedPriorityQueueHeadChangedEventArgs<TV>;
  using Handler = std::function<void(KeyedPriorityQueue& sender, const EventArgs& e)>;

  struct HeapNode {
    TK key;
    TV value;
    TP priority;
  };

  // The head-changed event: Add returns the token that Remove takes.
  class HeadChangedEvent {
   public:
    using Token = std::uint64_t;

    Token Add(Handler handler) {
      std::lock_guard lock(_mutex);
      auto next = std::make_shared<Handlers>(*_handlers);
      next->emplace_back(++_lastToken, std::move(handler));
      _handlers = std::move(next);
      return _lastToken;
    }

    // An unknown token changes nothing.
    void Remove(Token token) {
      std::lock_guard lock(_mutex);
      auto next = std::make_shared<Handlers>(*_handlers);
      std::erase_if(*next, [token](const auto& entry) { return entry.first == token; });
      _handlers = std::move(next);
    }

   private:
    friend class KeyedPriorityQueue;
    using Handlers = std::vector<std::pair<Token, Handler>>;

    // Runs the handlers present when the raise began; one added or removed meanwhile is not
    // seen until the next raise.
    void Raise(KeyedPriorityQueue& sender, const EventArgs& e) const {
      std::shared_ptr<const Handlers> snapshot;
      {
        std::lock_guard lock(_mutex);
        snapshot = _handlers;
      }
      for (const auto& entry : *snapshot) entry.second(sender, e);
    }

    bool Empty() const {
      std::lock_guard lock(_mutex);
      return _handlers->empty();
    }

    mutable std::mutex _mutex;
    std::shared_ptr<const Handlers> _handlers = std::make_shared<Handlers>();
    Token _lastToken = 0;
  };

  KeyedPriorityQueue() = default;
  KeyedPriorityQueue(const KeyedPriorityQueue&) = delete;
  KeyedPriorityQueue& operator=(const KeyedPriorityQueue&) = delete;
  virtual ~KeyedPriorityQueue() = default;

  HeadChangedEvent FirstElementChanged;

  int Count() const { return static_cast<int>(_heap.size()); }

  // In slot order (heap order, not sorted).
  std::vector<TK> Keys() const {
    std::vector<TK> keys;
    keys.reserve(_heap.size());
    for (const auto& node : _heap) keys.push_back(node.key);
    return keys;
  }
  std::vector<TV> Values() const {
    std::vector<TV> values;
    values.reserve(_heap.size());
    for (const auto& node : _heap) values.push_back(node.value);
    return values;
  }

  // An entry equal to one already queued goes above it.
  void Enqueue(TK key, TV value, TP priority) {
    std::optional<TV> oldHead = Peek();
    _heap.push_back(HeapNode{std::move(key), std::move(value), std::move(priority)});
    SiftUp(Count());
    RaiseHeadChangedEvent(std::move(oldHead), Peek());
  }

  // Removes and returns the head value. Raises (dequeued value, new head or absent) when the
  // head value changes, emptying the queue included.
  std::optional<TV> Dequeue() {
    if (_heap.empty()) return std::nullopt;
    TV result = DequeueImpl();
    RaiseHeadChangedEvent(result, Peek());
    return result;
  }

  std::optional<TV> Peek() const {
    if (_heap.empty()) return std::nullopt;
    return Slot(1).value;
  }

  // Removes the first entry, in slot order, whose key equals key; absent when none does.
  std::optional<TV> Remove(const TK& key) {
    if (_heap.empty()) return std::nullopt;
    std::optional<TV> oldHead = Peek();
    for (int i = 1; i <= Count(); ++i) {
      if (!(Slot(i).key == key)) continue;
      TV result = std::move(Slot(i).value);
      Swap(i, Count());
      _heap.pop_back();
      if (i <= Count()) {
        if (i > 1 && IsHigher(Slot(i), Slot(i / 2))) {
          SiftUp(i);
        } else {
          Heapify(i);
        }
      }
      RaiseHeadChangedEvent(std::move(oldHead), Peek());
      return result;
    }
    return std::nullopt;
  }

  // The first value, in pre-order, of an entry at least as high as (priority, key) for which
  // match holds; subtrees below (priority, key) are not visited.
  template <class Match>
  std::optional<TV> FindByPriority(const TK& key, const TP& priority, Match match) const {
    if (_heap.empty()) return std::nullopt;
    return Search(key, priority, 1, match);
  }

  // Raises nothing.
  void Clear() { _heap.clear(); }

 protected:
  // p1 compares less than or equal to p2. Offered to subclasses; the heap's own order uses
  // priority and key together.
  virtual bool IsHigher(const TP& p1, const TP& p2) const { return !_priorityComparer(p2, p1); }

 private:
  // Slots are numbered from 1 as in the classic heap (children 2i and 2i + 1, parent i / 2);
  // slot i lives in _heap[i - 1].
  HeapNode& Slot(int i) { return _heap[static_cast<std::size_t>(i - 1)]; }
  const HeapNode& Slot(int i) const { return _heap[static_cast<std::size_t>(i - 1)]; }

  TV DequeueImpl() {
    TV result = std::move(Slot(1).value);
    Swap(1, Count());
    _heap.pop_back();
    if (!_heap.empty()) Heapify(1);
    return result;
  }

  // Sift down.
  void Heapify(int i) {
    for (;;) {
      int highest = i;
      const int left = 2 * i;
      const int right = left + 1;
      if (left <= Count() && IsHigher(Slot(left), Slot(i))) highest = left;
      if (right <= Count() && IsHigher(Slot(right), Slot(highest))) highest = right;
      if (highest == i) return;
      Swap(i, highest);
      i = highest;
    }
  }

  // Moves the node in slot i up while it is higher than its parent.
  void SiftUp(int i) {
    HeapNode node = std::move(Slot(i));
    while (i > 1 && IsHigher(node.priority, Slot(i / 2).priority, node.key, Slot(i / 2).key)) {
      Slot(i) = std::move(Slot(i / 2));
      i /= 2;
    }
    Slot(i) = std::move(node);
  }

  // Priority first, then key; equal entries count as higher in both directions.
  bool IsHigher(const TP& p1, const TP& p2, const TK& k1, const TK& k2) const {
    if (_priorityComparer(p1, p2)) return true;
    if (_priorityComparer(p2, p1)) return false;
    return !_priorityComparer2(k2, k1);
  }
  bool IsHigher(const HeapNode& a, const HeapNode& b) const { return IsHigher(a.priority, b.priority, a.key, b.key); }

  void RaiseHeadChangedEvent(std::optional<TV> oldHead, std::optional<TV> newHead) {
    if (oldHead == newHead || FirstElementChanged.Empty()) return;
    FirstElementChanged.Raise(*this, EventArgs(std::move(oldHead), std::move(newHead)));
  }

  template <class Match>
  std::optional<TV> Search(const TK& sKey, const TP& priority, int i, Match& match) const {
    const HeapNode& node = Slot(i);
    if (!IsHigher(node.priority, priority, node.key, sKey)) return std::nullopt;
    if (match(node.value)) return node.value;
    if (2 * i <= Count()) {
      if (auto found = Search(sKey, priority, 2 * i, match)) return found;
    }
    if (2 * i + 1 <= Count()) return Search(sKey, priority, 2 * i + 1, match);
    return std::nullopt;
  }

  void Swap(int i, int j) { std::swap(Slot(i), Slot(j)); }

  std::vector<HeapNode> _heap;
  [[no_unique_address]] PriorityLess _priorityComparer;
  [[no_unique_address]] KeyLess _priorityComparer2;
};

}  // namespace kova
