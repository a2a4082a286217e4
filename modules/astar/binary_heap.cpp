/*
 * Sifts nodes up on insertion and down on removal, swapping pointers along one path between root
 * and leaf.
 */
#include "modules/astar/binary_heap.h"

#include <utility>

namespace kova {

void BinaryHeap::Clear() {
  list.clear();
  list.push_back(&placeholder_);
}

void BinaryHeap::Add(Node* node) {
  list.push_back(node);
  if (list.size() == 2) return;
  std::size_t i = list.size() - 1;
  while (i > 1 && list[i]->f < list[i / 2]->f) {
    std::swap(list[i], list[i / 2]);
    i /= 2;
  }
}

Node* BinaryHeap::Pop() {
  Node* top = list[1];
  // The last leaf fills the root before the slot goes; a lone node just overwrites itself, leaving
  // the placeholder.
  list[1] = list.back();
  list.pop_back();
  const std::size_t count = list.size();
  std::size_t i = 1;
  while (2 * i < count) {
    std::size_t child = 2 * i;
    if (child + 1 < count && list[child + 1]->f < list[child]->f) ++child;
    if (!(list[child]->f < list[i]->f)) break;
    std::swap(list[child], list[i]);
    i = child;
  }
  return top;
}

}  // namespace kova
