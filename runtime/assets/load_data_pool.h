// LoadDataPool: the pools of request records (60 kept), dependency chains (60) and waiting
// lists (30), and the owner of every chain while it lives (records know their chain weakly).
// A record given back to a full pool is dropped. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/containers/object_pool.h"
#include "runtime/assets/depend_loader_vo.h"
#include "runtime/assets/load_data_vo.h"

namespace kova {

using LoadDataList = std::vector<LoadDataVOPtr>;
using LoadDataListPtr = std::shared_ptr<LoadDataList>;

class LoadDataPool {
 public:
  // A record with url, abName = LoaderUtil::GetABName(url) and both callbacks set; the other
  // fields as its last use (or the constructor) left them.
  static LoadDataVOPtr GetOne(const std::string& url, AssetCallback onComplete, std::function<void()> onError);
  static DependLoaderVOPtr GetDependLoader();
  static LoadDataListPtr GetList();
  static void ReleaseOne(const LoadDataVOPtr& record);
  static void ReleaseOne(DependLoaderVOPtr chain);
  static void ReleaseOne(const LoadDataListPtr& list);
  // The dependency chain of a request, the request last; answers the chain's first entry.
  static LoadDataVOPtr WrapLoadItemWithDepends(const LoadDataVOPtr& oriVO);
  // Forgets every live chain: their records, dropped by a dispose or a reload, are freed.
  static void DropLiveChains();
  // Empties the three pools and forgets the live chains.
  static void Dispose();

  static int LiveChainCount();

 private:
  static KvEngine::Tools::ObjectPool<LoadDataVO>& loadItemPool();
  static KvEngine::Tools::ObjectPool<DependLoaderVO>& dependLoaderPool();
  static KvEngine::Tools::ObjectPool<LoadDataList>& loadItemListPool();
  static std::unordered_set<DependLoaderVOPtr>& liveChains();
};

}  // namespace kova
