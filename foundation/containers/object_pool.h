// ObjectPool<T>: a stack of idle objects for reuse, with optional hooks run on every object
// handed out and given back, and a limit on how many idle objects it keeps.
// Main thread only, no locks. The pool does not own what it hands out and keeps no record of it.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/exception.h"

namespace kova::KvEngine::Tools {

// Objects are handed out as std::shared_ptr<T>: pooled records are referenced from several
// places at once (queues, lists, parent links), and the pool forgets what it has handed out.
// A release of an object that is idle in the pool already is ignored (hook included), so two
// later Gets can never hand one object to two holders; releasing null is refused.
template <class T>
  requires std::default_initializable<T>
class ObjectPool {
 public:
  using Action = std::function<void(T&)>;

  // Either hook may be empty.
  ObjectPool(Action actionGet, Action actionRelease, int maxCount)
      : _mActionGet(std::move(actionGet)), _mActionRelease(std::move(actionRelease)), _mMaxCount(maxCount) {}

  // Idle objects now kept.
  int Count() const { return static_cast<int>(_mStack.size()); }
  int MaxCount() const { return _mMaxCount; }
  // Does not trim: a lower limit only makes later releases drop objects.
  void SetMaxCount(int maxCount) { _mMaxCount = maxCount; }

  // The last idle object released, or a new T; the get hook runs on either.
  std::shared_ptr<T> Get() {
    std::shared_ptr<T> element;
    if (_mStack.empty()) {
      element = std::make_shared<T>();
    } else {
      element = std::move(_mStack.back());
      _mStack.pop_back();
      _idle.erase(element.get());
    }
    if (_mActionGet) _mActionGet(*element);
    return element;
  }

  // Runs the release hook, then keeps the object while fewer than MaxCount are idle, else
  // drops it (the hook runs for a dropped object too).
  void Release(std::shared_ptr<T> element) {
    if (!element) throw platform::ArgumentNullException("Cannot release a null object.", "element");
    if (_idle.contains(element.get())) return;
    if (_mActionRelease) _mActionRelease(*element);
    if (static_cast<int>(_mStack.size()) < _mMaxCount) {
      _idle.insert(element.get());
      _mStack.push_back(std::move(element));
    }
  }

  // Drops every idle object; hooks and limit stay and the pool can be used again at once.
  void Dispose() {
    _mStack.clear();
    _idle.clear();
  }

 private:
  std::vector<std::shared_ptr<T>> _mStack;  // last in, first out
  std::unordered_set<const T*> _idle;       // what _mStack holds, for the double-release test
  Action _mActionGet;
  Action _mActionRelease;
  int _mMaxCount;
};

}  // namespace kova::KvEngine::Tools
