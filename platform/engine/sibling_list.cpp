/*
 * Keeps siblings in a doubly linked list whose links live in the transforms, with a position table
 * beside it that is rebuilt on demand. Appending, removing the tail and replacing keep a valid
 * table valid; inserting or removing elsewhere clears indexed_, and At or IndexOf then calls
 * Reindex unless an end of the list answers. A transform has one set of links, so it must have
 * left its old list before Insert or Replace puts it in another.
 */
#include "platform/engine/sibling_list.h"

#include <utility>

#include "platform/engine/transform.h"

namespace kova::platform {

// Remove clears the links, so a loop that removes its current transform ends there; ToVector
// avoids this.
SiblingList::Iterator& SiblingList::Iterator::operator++() {
  at_ = at_->siblingLinks_.next;
  return *this;
}

SiblingList::SiblingList(SiblingList&& other) noexcept { *this = std::move(other); }

// No transform is visited: the links stay as they are, and `other` is left empty with a valid,
// empty table.
SiblingList& SiblingList::operator=(SiblingList&& other) noexcept {
  if (this == &other) return *this;
  head_ = std::exchange(other.head_, nullptr);
  tail_ = std::exchange(other.tail_, nullptr);
  size_ = std::exchange(other.size_, 0);
  byIndex_ = std::move(other.byIndex_);
  other.byIndex_.clear();
  indexed_ = std::exchange(other.indexed_, true);
  return *this;
}

Transform* SiblingList::At(int index) const {
  if (index == 0) return head_;
  if (index == size_ - 1) return tail_;
  Reindex();
  return byIndex_[static_cast<std::size_t>(index)];
}

int SiblingList::IndexOf(const Transform* t) const {
  if (t == head_ && head_ != nullptr) return 0;
  if (t == tail_ && tail_ != nullptr) return size_ - 1;
  Reindex();
  const int index = t->siblingLinks_.index;
  // The stored index may come from another list, so it counts only if the table holds `t` at that
  // place.
  return index >= 0 && index < size_ && byIndex_[static_cast<std::size_t>(index)] == t ? index : size_;
}

void SiblingList::Insert(Transform* t, int index) {
  SiblingLinks& links = t->siblingLinks_;
  if (index < 0 || index >= size_) {
    links.prev = tail_;
    links.next = nullptr;
    (tail_ != nullptr ? tail_->siblingLinks_.next : head_) = t;
    tail_ = t;
    if (indexed_) {
      links.index = size_;
      byIndex_.push_back(t);
    }
  } else {
    Transform* before = At(index);
    SiblingLinks& beforeLinks = before->siblingLinks_;
    links.prev = beforeLinks.prev;
    links.next = before;
    (links.prev != nullptr ? links.prev->siblingLinks_.next : head_) = t;
    beforeLinks.prev = t;
    indexed_ = false;
  }
  ++size_;
}

void SiblingList::Remove(Transform* t) {
  SiblingLinks& links = t->siblingLinks_;
  if (links.prev == nullptr && head_ != t) return;  // not in this list
  // Decided while tail_ is still the old one: in A, B, C, removing C just pops the table, while
  // removing B leaves the positions to be rebuilt.
  if (indexed_ && t != tail_) indexed_ = false;
  if (indexed_) byIndex_.pop_back();
  (links.prev != nullptr ? links.prev->siblingLinks_.next : head_) = links.next;
  (links.next != nullptr ? links.next->siblingLinks_.prev : tail_) = links.prev;
  links = {};
  --size_;
}

void SiblingList::Replace(Transform* old, Transform* now) {
  SiblingLinks& links = now->siblingLinks_;
  // Copies the position along with the neighbours, so a single table slot changes.
  links = old->siblingLinks_;
  (links.prev != nullptr ? links.prev->siblingLinks_.next : head_) = now;
  (links.next != nullptr ? links.next->siblingLinks_.prev : tail_) = now;
  if (indexed_) byIndex_[static_cast<std::size_t>(links.index)] = now;
  old->siblingLinks_ = {};
}

std::vector<Transform*> SiblingList::ToVector() const {
  std::vector<Transform*> ordered;
  ordered.reserve(static_cast<std::size_t>(size_));
  for (Transform* t : *this) ordered.push_back(t);
  return ordered;
}

void SiblingList::Reindex() const {
  if (indexed_) return;
  byIndex_.clear();
  byIndex_.reserve(static_cast<std::size_t>(size_));
  int index = 0;
  for (Transform* t : *this) {
    t->siblingLinks_.index = index++;
    byIndex_.push_back(t);
  }
  indexed_ = true;
}

}  // namespace kova::platform
