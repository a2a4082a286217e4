// DependLoaderVO: one pooled dependency chain, the deep dependencies of a requested bundle in
// load order and the requested bundle last. Every name of the chain is locked in the cache from
// FillDepends until the chain is released, so nothing it loads is released while it loads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/assets/load_data_vo.h"

namespace kova {

class DependLoaderVO : public std::enable_shared_from_this<DependLoaderVO> {
 public:
  DependLoaderVO() = default;  // not an aggregate: the pool makes it with T{}

  std::vector<LoadDataVOPtr> datas;
  std::vector<std::string> dataAbNames;
  std::int32_t len = 0;
  std::int32_t hasLoaded = 0;
  std::string firstURL;

  // One record per dependency (carrying the target's type, level and load mode), then the
  // target itself; each name locked and listed.
  void FillDepends(const std::vector<std::string>& depends, const LoadDataVOPtr& target);
  // The entry at hasLoaded, or null once every entry has finished.
  LoadDataVOPtr GetNext() const;
  // hasLoaded + 1; true when it reached len.
  bool CompleteOne();
  // Unlocks every name (in order), empties both lists and gives the chain back to its pool.
  void Release();
};

using DependLoaderVOPtr = std::shared_ptr<DependLoaderVO>;

}  // namespace kova
