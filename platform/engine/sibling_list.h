// An ordered list of sibling transforms (a parent's children, a scene's roots), linked through
// the transforms themselves: adding at the end and removing anywhere take constant time and keep
// the order, so destroying, clearing and tearing down are linear. Positions are recomputed
// lazily, once, when an index is asked for after a change. A transform sits in one list at a time.
#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

namespace kova::platform {

class Transform;

// A transform's place in its sibling list; only SiblingList reads or writes it.
struct SiblingLinks {
  Transform* prev = nullptr;
  Transform* next = nullptr;
  int index = 0;  // valid while the list is indexed
};

class SiblingList {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Transform*;
    using difference_type = std::ptrdiff_t;
    using pointer = Transform* const*;
    using reference = Transform* const&;

    Iterator() = default;
    explicit Iterator(Transform* at) : at_(at) {}
    reference operator*() const { return at_; }
    Iterator& operator++();
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }

   private:
    Transform* at_ = nullptr;
  };

  SiblingList() = default;
  SiblingList(SiblingList&& other) noexcept;
  SiblingList& operator=(SiblingList&& other) noexcept;
  SiblingList(const SiblingList&) = delete;
  SiblingList& operator=(const SiblingList&) = delete;

  int size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Iterator begin() const { return Iterator(head_); }
  Iterator end() const { return Iterator(); }

  // 0 <= index < size(). The first and the last are found at once; others index the list.
  Transform* At(int index) const;
  // `t` is in this list; size() when it is not.
  int IndexOf(const Transform* t) const;
  // Before the transform at `index`; at the end when `index` is negative or past the end.
  void Insert(Transform* t, int index);
  void PushBack(Transform* t) { Insert(t, -1); }
  // Nothing when `t` is not in this list.
  void Remove(Transform* t);
  // `now` takes `old`'s place (and `old` leaves the list).
  void Replace(Transform* old, Transform* now);
  // The transforms in order, as a snapshot callbacks cannot disturb.
  std::vector<Transform*> ToVector() const;

 private:
  void Reindex() const;

  Transform* head_ = nullptr;
  Transform* tail_ = nullptr;
  int size_ = 0;
  // By position, and each transform's links.index, while `indexed_`.
  mutable std::vector<Transform*> byIndex_;
  mutable bool indexed_ = true;
};

}  // namespace kova::platform
