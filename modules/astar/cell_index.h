// The path finder's cells by coordinates, for searches and the straight walks of smoothing: a
// dense array over the loaded cells' bounding box (and a border of one cell) where that box is
// compact and its cells' keys are all distinct (rows 0..999), the key map everywhere else; a
// lookup finds exactly the cell the key map gives for KeyOf(x, y). Passability is copied into a
// byte per cell: call Refresh after a cell re-reads its table. Build after a load; Reset before
// the cells go away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "modules/astar/cell_map.h"
#include "modules/astar/node.h"

namespace kova {

class CellIndex {
 public:
  // Indexes the cells of `cells`, which must outlive the index (until Reset).
  void Build(const CellMap& cells);
  void Reset();
  bool built() const { return cells_ != nullptr; }
  // Whether the dense array is in use (Contains is false everywhere without it).
  bool dense() const { return !dense_.empty(); }
  // Copies the node's passability again (it re-read its table).
  void Refresh(const Node& node);

  const Node* At(std::int64_t x, std::int64_t y) const {
    if (Contains(x, y)) return dense_[Offset(x, y)];
    return cells_->Find(Node::KeyOf(x, y));
  }
  bool PassableAt(std::int64_t x, std::int64_t y) const {
    if (Contains(x, y)) return passable_[Offset(x, y)] != 0;
    const Node* node = At(x, y);
    return node != nullptr && node->Passable();
  }

  // The dense array: a cell's slot, and the slots of a loaded cell's neighbours at
  // slot + NeighbourStep(dx, dy) (the border keeps them inside).
  bool Contains(std::int64_t x, std::int64_t y) const {
    return x >= minX_ && x <= maxX_ && y >= minY_ && y <= maxY_;
  }
  std::size_t Offset(std::int64_t x, std::int64_t y) const {
    return static_cast<std::size_t>((x - minX_) * (maxY_ - minY_ + 1) + (y - minY_));
  }
  std::ptrdiff_t NeighbourStep(int dx, int dy) const { return dx * (maxY_ - minY_ + 1) + dy; }
  std::size_t Area() const { return dense_.size(); }
  Node* NodeAt(std::size_t offset) const { return dense_[offset]; }
  bool PassableAt(std::size_t offset) const { return passable_[offset] != 0; }

 private:
  const CellMap* cells_ = nullptr;
  std::vector<Node*> dense_;
  std::vector<std::uint8_t> passable_;
  // Border places holding a cell of the box under its shared key.
  std::vector<std::size_t> borderCells_;
  std::int64_t minX_ = 0, maxX_ = -1, minY_ = 0, maxY_ = -1;
};

}  // namespace kova
