// The path finder's open list: a binary min-heap on f in a flat array whose slot 0 holds a
// placeholder that is never compared (children of slot i are 2i and 2i + 1). Ties keep the
// earlier node on top. Callers test IsEmpty before Pop; the heap owns none of the nodes.
#pragma once

#include <vector>

#include "modules/astar/node.h"

namespace kova {

class BinaryHeap {
 public:
  std::vector<Node*> list;

  // Empties the heap, leaving only the placeholder.
  void Clear();
  void Add(Node* node);
  Node* Pop();
  bool IsEmpty() const { return list.size() == 1; }

 private:
  Node placeholder_;
};

}  // namespace kova
