// Key: a map key made from any value, as the loop's and the dispatcher's maps compare them:
// texts by content, numbers by value across kinds (5 and 5.0 are one key), objects, lists
// and maps by identity, everything else by value. An empty Key is the absent key.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "platform/core/value.h"

namespace kova {

class Key {
 public:
  Key() = default;
  Key(platform::Value value);
  template <class T>
    requires(std::is_constructible_v<platform::Value, T> && !std::is_same_v<std::remove_cvref_t<T>, platform::Value> &&
             !std::is_same_v<std::remove_cvref_t<T>, Key>)
  Key(T&& value) : Key(platform::Value(std::forward<T>(value))) {}

  bool IsAbsent() const { return value_.IsNil(); }
  const platform::Value& AsValue() const { return value_; }
  // The value's text form ("" for the absent key).
  std::string ToText() const { return value_.ToText(); }
  std::size_t Hash() const { return hash_; }

  friend bool operator==(const Key& a, const Key& b);

 private:
  platform::Value value_;
  std::size_t hash_ = 0;
};

struct KeyHash {
  std::size_t operator()(const Key& key) const noexcept { return key.Hash(); }
};

}  // namespace kova
