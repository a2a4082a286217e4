// LoadDataVO: one pooled asset request (a requested bundle or one dependency of it) on its way
// through the pipeline: pool, queue, in flight, completed or failed, back to the pool. A record
// knows its chain only weakly: the chain is owned by LoadDataPool while it lives, so dropping
// records (a reload, teardown) never leaves a chain and its records holding each other.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/assets/res_type.h"

namespace kova {

class AssetVO;
class DependLoaderVO;
using AssetVOPtr = std::shared_ptr<AssetVO>;
using AssetCallback = std::function<void(const AssetVOPtr&)>;

class LoadDataVO {
 public:
  std::string abName;  // bundle name
  std::string url;     // the resource path as requested
  ResType resType = ResType::DEFAULT;
  LoadType loadType = LoadType::Async;
  std::int32_t level = 100;
  AssetCallback onComplete;      // may be empty
  std::function<void()> onError;  // may be empty
  bool beDepend = false;
  std::weak_ptr<DependLoaderVO> dependLoadVO;
  std::int32_t version = 0;  // the script reload counter when an asynchronous load started

  // Clears the names, the chain link and both callbacks, and gives the record back to its pool;
  // type, load type, level and version keep their last values.
  void Release(const std::shared_ptr<LoadDataVO>& self);
};

using LoadDataVOPtr = std::shared_ptr<LoadDataVO>;

}  // namespace kova
