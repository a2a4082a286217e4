// The colliders a physics scene strikes: those enabled, kept in the order they were enabled, read
// back without the ones destroyed or on inactive objects since. Main thread.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/engine.h"

namespace kova::platform {

template <class T>
class EnabledList {
 public:
  void Add(T* item) {
    Remove(item);
    items_.emplace_back(item);
  }
  void Remove(T* item) {
    std::erase_if(items_, [item](const Ref<T>& ref) { return !ref || ref.Get() == item; });
  }
  std::vector<T*> Live() const {
    std::vector<T*> found;
    for (const Ref<T>& ref : items_) {
      if (T* item = ref.Get(); item != nullptr && item->isActiveAndEnabled()) found.push_back(item);
    }
    return found;
  }

 private:
  std::vector<Ref<T>> items_;
};

}  // namespace kova::platform
