// The outline effect's working-list pools: a generic object pool (OPool) and, on it, a pool
// of lists (LPool) that empties a list when it comes back and keeps its capacity. Main thread.
// The pool owns every object it made; Get lends one until it is released.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/console.h"

namespace kova {

template <class T>
class OutlineObjectPool {
 public:
  using Action = std::function<void(T&)>;

  explicit OutlineObjectPool(Action actionOnGet = {}, Action actionOnRelease = {})
      : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}

  // A new T when none waits (countAll grows), else the last released one; then the get action.
  T* Get() {
    T* element;
    if (m_Stack.empty()) {
      made_.push_back(std::make_unique<T>());
      element = made_.back().get();
      ++countAll;
    } else {
      element = m_Stack.back();
      m_Stack.pop_back();
    }
    if (m_ActionOnGet) m_ActionOnGet(*element);
    return element;
  }
  // The release action, and the element waits for the next Get. Released again while it is the
  // last one waiting: the error line in the engine console, and it is not put back a second
  // time (two later gets would hand the one object to two users).
  void Release(T* element) {
    if (!m_Stack.empty() && m_Stack.back() == element) {
      platform::Console::Error("Internal error. Trying to destroy object that is already released to pool.");
      return;
    }
    if (m_ActionOnRelease) m_ActionOnRelease(*element);
    m_Stack.push_back(element);
  }

  int countAll = 0;  // objects made so far; the pool sets it

 private:
  std::vector<T*> m_Stack;
  Action m_ActionOnGet;
  Action m_ActionOnRelease;
  std::vector<std::unique_ptr<T>> made_;
};

// One process-wide pool of lists of T, made on first use.
template <class T>
class OutlineListPool {
 public:
  static std::vector<T>* Get() { return Pool().Get(); }
  static void Release(std::vector<T>* toRelease) { Pool().Release(toRelease); }

 private:
  static OutlineObjectPool<std::vector<T>>& Pool() {
    static OutlineObjectPool<std::vector<T>> s_ListPool({}, [](std::vector<T>& list) { list.clear(); });
    return s_ListPool;
  }
};

}  // namespace kova
