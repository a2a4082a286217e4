// The path finder's grid: its nodes in load order, which owns them, and an open-addressing table
// of them by key, so that loading a cell allocates nothing beyond its node. Main thread only.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "modules/astar/node.h"

namespace kova {

class CellMap {
 public:
  // Makes room for `count` nodes without growing the table.
  void Reserve(std::size_t count);
  // Adds the node under its key; false, and nothing added, when a node holds the key already.
  bool Add(const std::shared_ptr<Node>& node);
  Node* Find(std::int32_t key) const;
  // The nodes in load order.
  const std::vector<std::shared_ptr<Node>>& nodes() const { return nodes_; }
  // Passes every node (in load order) to `release` and leaves the map empty, keeping its room.
  template <class Release>
  void Clear(Release release) {
    for (std::shared_ptr<Node>& node : nodes_) release(std::move(node));
    nodes_.clear();
    std::fill(slots_.begin(), slots_.end(), Slot{});
  }
  std::size_t size() const { return nodes_.size(); }

 private:
  std::size_t SlotOf(std::int32_t key) const;
  void Rehash(std::size_t slotCount);
  void Place(Node* node);

  std::vector<std::shared_ptr<Node>> nodes_;
  struct Slot {
    Node* node = nullptr;  // null when free
    std::int32_t key = 0;
  };
  std::vector<Slot> slots_;  // a power of two of them, at most half in use
  std::size_t mask_ = 0;
};

}  // namespace kova
