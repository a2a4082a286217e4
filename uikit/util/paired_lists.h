// Two script-facing lists read as pairs by position (a key list and its value list, as the
// symbol font and the emoji table author them): only the pairs both lists hold count, and
// nothing past either end is read or written, whatever lengths a script leaves them at.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace kova {

inline std::size_t PairCount(const std::vector<std::string>& keys, const std::vector<std::string>& values) {
  return std::min(keys.size(), values.size());
}

// The first pair whose key is `key`, or -1.
inline int FindPair(const std::vector<std::string>& keys, const std::vector<std::string>& values,
                    const std::string& key) {
  for (std::size_t i = 0; i < PairCount(keys, values); ++i) {
    if (keys[i] == key) return static_cast<int>(i);
  }
  return -1;
}

// A new pair after the last pair, so an entry of the longer list waiting for its partner stays.
inline void InsertPair(std::vector<std::string>& keys, std::vector<std::string>& values, const std::string& key,
                       const std::string& value) {
  const auto at = static_cast<std::ptrdiff_t>(PairCount(keys, values));
  keys.insert(keys.begin() + at, key);
  values.insert(values.begin() + at, value);
}

}  // namespace kova
