#include "modules/astar/cell_map.h"

#include <algorithm>
#include <bit>

namespace kova {

std::size_t CellMap::SlotOf(std::int32_t key) const {
  // Keys of a grid's cells (x * 1000 + y) mostly differ in their low bits: those pick the slot, so
  // neighbouring cells sit in neighbouring slots, with the high bits folded in.
  const std::uint32_t h = static_cast<std::uint32_t>(key);
  return static_cast<std::size_t>(h ^ (h >> 17)) & mask_;
}

void CellMap::Reserve(std::size_t count) {
  if (count * 2 > slots_.size()) Rehash(std::bit_ceil(std::max<std::size_t>(count * 2, 16)));
  nodes_.reserve(count);
}

void CellMap::Rehash(std::size_t slotCount) {
  slots_.assign(slotCount, Slot{});
  mask_ = slotCount - 1;
  for (const std::shared_ptr<Node>& node : nodes_) Place(node.get());
}

void CellMap::Place(Node* node) {
  std::size_t slot = SlotOf(node->key());
  while (slots_[slot].node != nullptr) slot = (slot + 1) & mask_;
  slots_[slot] = Slot{node, node->key()};
}

bool CellMap::Add(const std::shared_ptr<Node>& node) {
  if (Find(node->key()) != nullptr) return false;
  if ((nodes_.size() + 1) * 2 > slots_.size()) Rehash(std::max<std::size_t>(slots_.size() * 2, 16));
  Place(node.get());
  nodes_.push_back(node);
  return true;
}

Node* CellMap::Find(std::int32_t key) const {
  if (slots_.empty()) return nullptr;
  for (std::size_t slot = SlotOf(key);; slot = (slot + 1) & mask_) {
    const Slot& entry = slots_[slot];
    if (entry.node == nullptr || entry.key == key) return entry.node;
  }
}

}  // namespace kova
