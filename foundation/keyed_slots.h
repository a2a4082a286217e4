// KeyedSlots<T>: the loop's maps from Key to T. Entries sit in slots in registration order
// while nothing is removed; a removed entry's slot goes to the next new key (the most recently
// freed first). Walking by slot index stays valid while the map is not changed. One thread.
#pragma once

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/key.h"

namespace kova {

template <class T>
class KeyedSlots {
 public:
  struct Entry {
    Key key;
    T value;
  };

  T* Find(const Key& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &slots_[it->second]->value;
  }
  bool Contains(const Key& key) const { return !index_.empty() && index_.contains(key); }
  // Replaces the value of a present key (in its slot) or adds the key; returns the slot.
  std::size_t Set(const Key& key, T value) {
    auto it = index_.find(key);
    if (it != index_.end()) {
      slots_[it->second]->value = std::move(value);
      return it->second;
    }
    return Insert(key, std::move(value));
  }
  // False, changing nothing, when the key is present.
  bool InsertIfAbsent(const Key& key, T value) {
    if (index_.contains(key)) return false;
    Insert(key, std::move(value));
    return true;
  }
  // The slot freed, or none when the key is absent.
  std::optional<std::size_t> Erase(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return std::nullopt;
    const std::size_t slot = it->second;
    slots_[slot].reset();
    free_.push_back(slot);
    index_.erase(it);
    return slot;
  }
  void Clear() {
    slots_.clear();
    free_.clear();
    index_.clear();
  }
  bool Empty() const { return index_.empty(); }

  // Walking: slots 0..SlotCount()-1, each null when free.
  std::size_t SlotCount() const { return slots_.size(); }
  Entry* Slot(std::size_t i) { return slots_[i] ? &*slots_[i] : nullptr; }

 private:
  std::size_t Insert(const Key& key, T value) {
    std::size_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
      slots_[slot].emplace(Entry{key, std::move(value)});
    } else {
      slot = slots_.size();
      slots_.emplace_back(Entry{key, std::move(value)});
    }
    index_.emplace(key, slot);
    return slot;
  }

  std::vector<std::optional<Entry>> slots_;
  std::vector<std::size_t> free_;
  std::unordered_map<Key, std::size_t, KeyHash> index_;
};

}  // namespace kova
