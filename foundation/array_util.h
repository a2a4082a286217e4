// ArrayUtil: small operations on arrays, lists and maps. Stateless; the caller's thread. Lists
// are std::vector and maps any map type with find and emplace; where the scripts' side could pass
// an absent list, an empty one stands for it here (a C++ reference is never absent).
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/vo_util.h"
#include "platform/core/exception.h"

namespace kova {

class ArrayUtil {
 public:
  // The texts MyParse takes as true, in this order.
  static constexpr std::array<std::string_view, 3> TRUE_VALUE{"True", "true", "1"};

  // The index of the first element equal to `element`, -1 when there is none.
  template <class T, class E>
  static std::int32_t IndexOf(std::span<const T> arr, const E& element) {
    for (std::size_t i = 0; i < arr.size(); ++i) {
      if (arr[i] == element) return static_cast<std::int32_t>(i);
    }
    return -1;
  }
  template <class T, class E>
  static std::int32_t IndexOf(const std::vector<T>& arr, const E& element) {
    return IndexOf(std::span<const T>(arr), element);
  }

  // Whether `input` is exactly one of TRUE_VALUE ("TRUE" is not); `b` is not used.
  static bool MyParse(bool b, std::string_view input) {
    for (std::string_view text : TRUE_VALUE) {
      if (input == text) return true;
    }
    return false;
  }

  // A map of integers: adds `val` to the key's value, or sets the key to `val` when missing.
  template <class Map>
    requires std::integral<typename Map::mapped_type>
  static void Add2Dict(Map& dict, const typename Map::key_type& key, typename Map::mapped_type val) {
    auto [it, added] = dict.emplace(key, val);
    if (!added) it->second += val;
  }
  // A map of lists: appends `item` to the key's list unless the list holds it already.
  template <class Map>
    requires(!std::integral<typename Map::mapped_type>)
  static void Add2Dict(Map& dict, const typename Map::key_type& key,
                       const typename Map::mapped_type::value_type& item) {
    auto& list = dict[key];
    AddElementDistinct(list, item);
  }
  // Add2Dict(dic, key, value) for every entry of `src` (maps of integers).
  template <class Map>
    requires std::integral<typename Map::mapped_type>
  static void AddRange(Map& dic, const Map& src) {
    for (const auto& [key, value] : src) Add2Dict(dic, key, value);
  }

  // array[index], or `defaulltVal` when `index` is not below the length; a negative index
  // raises IndexOutOfRangeException.
  template <class T>
  static T DefaultIndex(std::span<const T> array, std::int32_t index, T defaulltVal) {
    if (index < 0) throw platform::IndexOutOfRangeException("DefaultIndex takes no negative index");
    return static_cast<std::size_t>(index) < array.size() ? array[static_cast<std::size_t>(index)] : defaulltVal;
  }
  template <class T>
  static T DefaultIndex(const std::vector<T>& array, std::int32_t index, T defaulltVal) {
    return DefaultIndex(std::span<const T>(array), index, std::move(defaulltVal));
  }

  // The key's value, or the value type's empty value (0, false, "", null) when it is missing.
  template <class Map>
  static typename Map::mapped_type GetValue(const Map& dic, const typename Map::key_type& key) {
    const auto it = dic.find(key);
    return it == dic.end() ? typename Map::mapped_type{} : it->second;
  }

  // Each element under the 32-bit integer in its field `keyName` (VOUtil::GetValue: 0 when its
  // type has no such field); a later element with the same key replaces the earlier. Elements
  // are pointers, shared pointers or object Values of registered record types.
  template <class T>
  static std::map<std::int32_t, T> ToDicWithIntKey(const std::vector<T>& objs, std::string_view keyName) {
    std::map<std::int32_t, T> dic;
    for (const T& obj : objs) dic.insert_or_assign(VOUtil::GetValue<std::int32_t>(platform::ToValue(obj), keyName), obj);
    return dic;
  }

  // The elements of `list1` that `list2` holds, in list1's order with repeats; none when none are.
  template <class T>
  static std::optional<std::vector<T>> FindSameElement(const std::vector<T>& list1, const std::vector<T>& list2) {
    std::vector<T> same;
    for (const T& element : list1) {
      if (Holds(list2, element)) same.push_back(element);
    }
    if (same.empty()) return std::nullopt;
    return same;
  }

  // False when either list is empty or the counts differ; else whether they agree place by place.
  template <class T>
  static bool IsSame(const std::vector<T>& list1, const std::vector<T>& list2) {
    if (list1.empty() || list2.empty() || list1.size() != list2.size()) return false;
    for (std::size_t i = 0; i < list1.size(); ++i) {
      if (!(list1[i] == list2[i])) return false;
    }
    return true;
  }

  // A list, a stack or any other collection that holds nothing.
  template <class C>
  static bool IsNullOrEmpty(const C& collection) {
    return collection.empty();
  }

  // False when `list` holds `element` already; otherwise appends it and answers true.
  template <class T>
  static bool AddElementDistinct(std::vector<T>& list, const T& element) {
    if (Holds(list, element)) return false;
    list.push_back(element);
    return true;
  }

 private:
  template <class T>
  static bool Holds(const std::vector<T>& list, const T& element) {
    for (const T& item : list) {
      if (item == element) return true;
    }
    return false;
  }
};

}  // namespace kova
