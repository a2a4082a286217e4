#include "modules/astar/cell_index.h"

#include <algorithm>

namespace kova {

namespace {

// Keys x * 1000 + y are distinct for rows 0..999 while the columns span less than 2^32 / 1000;
// within +-2^20 a float also holds every coordinate and the walks' sample points closely.
constexpr std::int64_t kColumnLimit = std::int64_t{1} << 20;
constexpr std::int64_t kRowLimit = 999;
// The dense array may be this many times larger than the grid (a small one always fits).
constexpr std::int64_t kSparseFactor = 4;
constexpr std::int64_t kSmallArea = std::int64_t{1} << 16;

}  // namespace

void CellIndex::Build(const CellMap& cells) {
  Reset();
  cells_ = &cells;
  if (cells.size() == 0) return;
  std::int64_t minX = kColumnLimit + 1, maxX = -kColumnLimit - 1, minY = kRowLimit + 1, maxY = -1;
  for (const std::shared_ptr<Node>& node : cells.nodes()) {
    minX = std::min<std::int64_t>(minX, node->x());
    maxX = std::max<std::int64_t>(maxX, node->x());
    minY = std::min<std::int64_t>(minY, node->y());
    maxY = std::max<std::int64_t>(maxY, node->y());
  }
  if (minY < 0 || maxY > kRowLimit || minX < -kColumnLimit || maxX > kColumnLimit) return;
  const std::int64_t area = (maxX - minX + 3) * (maxY - minY + 3);
  if (area > std::max(kSparseFactor * static_cast<std::int64_t>(cells.size()), kSmallArea)) return;
  // Inside the box every key belongs to one coordinate pair, so a cell sits at its own place;
  // the border's keys may be those of cells inside (rows -1 and 1000), so they are looked up.
  minX_ = minX - 1;
  maxX_ = maxX + 1;
  minY_ = minY - 1;
  maxY_ = maxY + 1;
  dense_.assign(static_cast<std::size_t>(area), nullptr);
  passable_.assign(static_cast<std::size_t>(area), 0);
  for (const std::shared_ptr<Node>& node : cells.nodes()) dense_[Offset(node->x(), node->y())] = node.get();
  for (std::int64_t x = minX_; x <= maxX_; ++x) {
    for (std::int64_t y = minY_; y <= maxY_; y += (x == minX_ || x == maxX_) ? 1 : maxY_ - minY_) {
      Node* node = cells.Find(Node::KeyOf(x, y));
      if (node == nullptr) continue;
      dense_[Offset(x, y)] = node;
      borderCells_.push_back(Offset(x, y));
    }
  }
  for (std::size_t i = 0; i < dense_.size(); ++i) passable_[i] = dense_[i] != nullptr && dense_[i]->Passable();
}

void CellIndex::Refresh(const Node& node) {
  if (!Contains(node.x(), node.y())) return;
  passable_[Offset(node.x(), node.y())] = node.Passable();
  for (std::size_t offset : borderCells_) {
    if (dense_[offset] == &node) passable_[offset] = node.Passable();
  }
}

void CellIndex::Reset() {
  cells_ = nullptr;
  dense_.clear();
  passable_.clear();
  borderCells_.clear();
  minX_ = minY_ = 0;
  maxX_ = maxY_ = -1;
}

}  // namespace kova
