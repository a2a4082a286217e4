// The path finder's cells by coordinates, for the straight walks of route smoothing: a dense
// array over the loaded cells' bounding box where that box is compact and its cells' keys are
// all distinct (rows 0..999), the key map everywhere else, so a lookup finds exactly the cell the
// key map gives for KeyOf(x, y). Build it after a load; Reset it before the cells go away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "modules/astar/node.h"

namespace kova {

class CellIndex {
 public:
  using KeyMap = std::unordered_map<std::int32_t, std::shared_ptr<Node>>;

  // Indexes the cells of `cells`, which must outlive the index (until Reset).
  void Build(const KeyMap& cells);
  void Reset();
  bool built() const { return cells_ != nullptr; }
  // Whether the dense array is in use (Contains is false everywhere without it).
  bool dense() const { return !dense_.empty(); }

  const Node* At(std::int64_t x, std::int64_t y) const {
    if (Contains(x, y)) return dense_[Offset(x, y)];
    auto it = cells_->find(Node::KeyOf(x, y));
    return it == cells_->end() ? nullptr : it->second.get();
  }
  bool PassableAt(std::int64_t x, std::int64_t y) const {
    const Node* node = At(x, y);
    return node != nullptr && node->Passable();
  }

  bool Contains(std::int64_t x, std::int64_t y) const {
    return x >= minX_ && x <= maxX_ && y >= minY_ && y <= maxY_;
  }
  std::size_t Offset(std::int64_t x, std::int64_t y) const {
    return static_cast<std::size_t>((x - minX_) * (maxY_ - minY_ + 1) + (y - minY_));
  }
  std::size_t Area() const { return dense_.size(); }

 private:
  const KeyMap* cells_ = nullptr;
  std::vector<const Node*> dense_;
  std::int64_t minX_ = 0, maxX_ = -1, minY_ = 0, maxY_ = -1;
};

}  // namespace kova
